/*
 * Builds the picture toolbar from the kPanelTitles and kToolbar tables. Each panel gets a group
 * widget: its buttons in a row above a small title, then a vertical divider, added to the bar as
 * one entry. The pan pad follows as a three-by-three grid of arrows. Each button runs its command
 * through run and hands HoverFeedback a callback that paints its plain or hovered picture. The
 * returned maps let the caller show or hide a group through its QAction and reach any button by
 * command; if a command appeared twice, the map keeps the last button.
 */
#include "app/toolbar_panels.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/command_icons.h"
#include "app/hover_feedback.h"

namespace rigview::app {
namespace {

// Where each arrow sits in the pad's three-by-three cross.
struct PadPlace {
  Command command;
  int row, column;
};
constexpr PadPlace kPadPlaces[] = {{Command::MoveUp, 0, 1},
                                   {Command::MoveLeft, 1, 0},
                                   {Command::MoveRight, 1, 2},
                                   {Command::MoveDown, 2, 1}};

QToolButton* picture_button(QWidget* parent, const ToolbarButton& b, HoverFeedback& hover,
                            HoverFeedback::Kind kind, const std::function<void(Command)>& run) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  // An empty tooltip string leaves the button without one.
  if (*b.tooltip) button->setToolTip(b.tooltip);
  const Command c = b.command;
  // run is captured by copy, so the callback does not depend on the caller's std::function
  // outliving this call; button as context drops the connection when it is destroyed.
  QObject::connect(button, &QToolButton::clicked, button, [run, c] { run(c); });
  // The button's icon is painted only through this callback, with the command's plain or hovered
  // picture.
  hover.add(button, kind, [button, c](bool on) { button->setIcon(command_picture(c, on)); });
  return button;
}

}  // namespace

ToolbarPanels build_toolbar_panels(QToolBar& bar, HoverFeedback& hover,
                                   const std::function<void(Command)>& run) {
  ToolbarPanels result;
  for (const PanelTitle& panel : kPanelTitles) {
    auto* group = new QWidget(&bar);
    auto* across = new QHBoxLayout(group);
    across->setContentsMargins(2, 0, 2, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (const ToolbarButton& b : kToolbar) {
      // Each panel scans the whole table, so the buttons keep the table's order within their
      // group.
      if (b.panel != panel.panel) continue;
      QToolButton* button = picture_button(group, b, hover, HoverFeedback::Kind::ToolbarButton, run);
      button->setText(b.caption);
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      button->setIconSize(QSize(32, 32));
      row->addWidget(button);
      result.buttons[b.command] = button;
    }
    column->addLayout(row);
    auto* title = new QLabel(panel.title, group);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("color: rgb(105, 115, 125); font-size: 8pt;");
    column->addWidget(title);
    across->addLayout(column);
    auto* line = new QFrame(group);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet("color: rgb(200, 205, 210);");
    across->addWidget(line);
    // addWidget returns the action that shows or hides this group on the bar.
    result.panels[panel.panel] = bar.addWidget(group);
    // The group's background is registered with the hover feedback as well.
    hover.add_background(group);
  }

  auto* pad = new QWidget(&bar);
  // An empty tooltip on the pad itself.
  pad->setToolTip({});
  auto* cross = new QGridLayout(pad);
  cross->setContentsMargins(6, 0, 6, 0);
  cross->setSpacing(0);
  for (const ToolbarButton& b : kToolbar) {
    if (b.panel != Panel::PanPad) continue;
    QToolButton* arrow = picture_button(pad, b, hover, HoverFeedback::Kind::PadArrow, run);
    arrow->setIconSize(QSize(20, 20));
    // Each arrow goes to the cell its command has in kPadPlaces.
    for (const PadPlace& place : kPadPlaces)
      if (place.command == b.command) cross->addWidget(arrow, place.row, place.column);
    // Recorded in the same map as the panel buttons.
    result.buttons[b.command] = arrow;
  }
  result.panels[Panel::PanPad] = bar.addWidget(pad);
  hover.add_background(pad);
  return result;
}

}  // namespace rigview::app

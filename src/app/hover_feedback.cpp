#include "app/hover_feedback.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace rigview::app {
namespace {

struct KindRule {
  bool resets_first;  // reaching the control runs the reset before its picture changes
  bool has_flag;      // put back only when its kind's flag is set; without one, on every reset
};
// By Kind: toolbar button, tab label, pan-pad arrow, status toggle, logo.
constexpr KindRule kRules[] = {{true, true}, {false, true}, {true, true}, {true, false}, {false, false}};

const KindRule& rule(HoverFeedback::Kind k) {
  return kRules[static_cast<int>(k)];
}

}  // namespace

void HoverFeedback::add(QWidget* control, Kind kind, Show show) {
  items_.push_back({control, kind, std::move(show), false});
  items_.back().show(false);
  control->installEventFilter(this);
}

void HoverFeedback::add_background(QWidget* background) {
  background->setMouseTracking(true);
  background->installEventFilter(this);
  backgrounds_.push_back(background);
}

void HoverFeedback::set(Item& item, bool hover) {
  if (item.lit == hover) return;  // pictures change only when needed: the reset runs on every move
  item.lit = hover;
  item.show(hover);
}

void HoverFeedback::reset() {
  for (Item& item : items_)
    if (!rule(item.kind).has_flag || flags_[static_cast<int>(item.kind)]) set(item, false);
  std::fill(std::begin(flags_), std::end(flags_), false);
}

void HoverFeedback::entered(Item& item) {
  if (rule(item.kind).resets_first) reset();
  set(item, true);
  if (rule(item.kind).has_flag) flags_[static_cast<int>(item.kind)] = true;
}

bool HoverFeedback::lit(const QWidget* control) const {
  const auto it =
      std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.control == control; });
  return it != items_.end() && it->lit;
}

bool HoverFeedback::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Enter)
    for (Item& item : items_)
      if (item.control == watched) entered(item);
  const bool background = std::find(backgrounds_.begin(), backgrounds_.end(), watched) != backgrounds_.end();
  if (background && (type == QEvent::MouseMove || type == QEvent::Enter)) reset();
  // Leaving the window puts everything back too: nothing stays lit behind the pointer.
  if (background && type == QEvent::Leave && static_cast<QWidget*>(watched)->isWindow()) reset();
  return false;
}

}  // namespace rigview::app

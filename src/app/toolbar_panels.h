#pragma once
// The picture toolbar: one titled group of picture buttons per panel, and the pan pad as a cross of
// four arrows. Built from the toolbar table; every button reports its hover to the common feedback.
#include <functional>
#include <map>

#include "app/commands.h"

class QAction;
class QToolBar;
class QToolButton;

namespace rigview::app {

class HoverFeedback;

struct ToolbarPanels {
  std::map<Panel, QAction*> panels;         // the toolbar entry showing or hiding each group
  std::map<Command, QToolButton*> buttons;  // every picture button and pad arrow
};

ToolbarPanels build_toolbar_panels(QToolBar& bar, HoverFeedback& hover,
                                   const std::function<void(Command)>& run);

}  // namespace rigview::app

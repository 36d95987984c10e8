#pragma once
// Hover pictures of the main window. A control under the pointer shows its hover picture until one
// common reset puts the pictures back; the reset runs when the pointer reaches another toolbar button,
// a pan-pad arrow, a status toggle or the window's background, so moving straight from one button to
// another leaves only the second lit.
#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace rigview::app {

class HoverFeedback : public QObject {
 public:
  enum class Kind { ToolbarButton, TabLabel, PadArrow, StatusToggle, Logo };
  using Show = std::function<void(bool hover)>;

  explicit HoverFeedback(QObject* parent = nullptr) : QObject(parent) {}

  // A control with a hover picture, shown by `show`.
  void add(QWidget* control, Kind kind, Show show);
  // The window's background: moving over it runs the reset.
  void add_background(QWidget* background);

  void reset();
  // The hover flag of toolbar buttons, tab labels or the pan pad.
  bool flag(Kind k) const { return flags_[static_cast<int>(k)]; }
  // Whether a control shows its hover picture now.
  bool lit(const QWidget* control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Item {
    QWidget* control;
    Kind kind;
    Show show;
    bool lit;
  };
  void set(Item& item, bool hover);
  void entered(Item& item);

  std::vector<Item> items_;
  std::vector<QWidget*> backgrounds_;
  bool flags_[5] = {};
};

}  // namespace rigview::app

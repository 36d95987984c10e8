#pragma once
// Status-field toggles and the logo: small picture buttons of the main window.
#include <QIcon>
#include <QToolButton>
#include <functional>

#include <vector>
#include "app/click_label.h"

namespace rigview::app {

// A toggle that hides or shows its field's widgets. Checked means hidden; its four pictures are
// shown, shown and hovered, hidden, hidden and hovered.
class StatusToggle : public QToolButton {
 public:
  StatusToggle(QWidget* parent, std::vector<QWidget*> field);
  bool field_hidden() const { return isChecked(); }
  const std::vector<QWidget*>& field() const { return field_; }

 private:
  std::vector<QWidget*> field_;
};

// The program's logo: its picture, the hover picture under the pointer, and a click handler.
class Logo : public ClickLabel {
 public:
  Logo(QWidget* parent, std::function<void()> clicked);
  bool hovered() const { return hovered_; }

 protected:
  void enterEvent(QEnterEvent*) override { set_hovered(true); }
  void leaveEvent(QEvent*) override { set_hovered(false); }

 private:
  void set_hovered(bool on);
  bool hovered_ = false;
};

}  // namespace rigview::app

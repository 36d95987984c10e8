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
  // The hovered picture of the field's state, or its plain one.
  void set_hovered(bool on);

 private:
  std::vector<QWidget*> field_;
};

// The program's logo: its picture, the hover picture under the pointer, and a click handler.
class Logo : public ClickLabel {
 public:
  Logo(QWidget* parent, std::function<void()> clicked);
  bool hovered() const { return hovered_; }
  void set_hovered(bool on);

 private:
  bool hovered_ = false;
};

}  // namespace rigview::app

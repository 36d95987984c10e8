#pragma once
// FrmConf: the settings dialog. A two-entry menu on the left ("Clear", "Location") switches the panel on
// the right: clearing the data cache, or the WMI namespace the next scan connects to.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rigview::app {

class FrmConf : public QDialog {
 public:
  // `set_namespace` changes the program's namespace ("Set" and "Cancel" call it).
  // The data cache's node folders live under `program_folder`.
  FrmConf(QWidget* parent, double dpi, std::filesystem::path program_folder,
          std::function<void(const std::string&)> set_namespace);

  void show_clear_panel();     // click on "  Clear"
  void show_location_panel();  // click on "  Location"
  bool location_panel_shown() const;

  QLineEdit* Text1() const { return Text1_; }
  QPushButton* button(const QString& text) const;
  QLabel* Label3() const { return Label3_; }
  QLabel* Label7() const { return Label7_; }

  // The per-node cache folders the "Clear" button walks. Nothing fills this list yet.
  std::vector<std::string> cache_nodes;

 private:
  void mark(QLabel* chosen, QLabel* other);

  std::filesystem::path program_folder_;
  std::function<void(const std::string&)> set_namespace_;
  QLabel *Label3_, *Label7_;  // the menu entries "Clear" and "Location"
  QLabel *Label4_, *Label8_;  // the panel titles "Clear Data cache" and "Set WMI Location"
  QLineEdit* Text1_;          // the namespace to connect to
  QPushButton *Command1_, *Command3_, *Command4_, *Command5_;  // "Clear", "Set", "OK", "Cancel"
};

}  // namespace rigview::app

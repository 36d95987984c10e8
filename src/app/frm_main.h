#pragma once
// Frmmain: the main window. The hardware tree, the 3D view, the toolbar, the status bar, and the build
// cycle that scans the machine and fills the tree and the model.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/commands.h"
#include "app/preferences.h"
#include "app/settings_file.h"
#include "app/toolbar_panels.h"
#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "scan/wmi/provider.h"
#include "tree/tree_build.h"
#include "virtual_pc/virtual_pc.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace rigview::app {

// The status-field toggles (the eye pictures), in the order of their control indices 0, 2 and 3.
enum class StatusField { PartName, HostName, Address };
inline constexpr int kStatusFields = 3;

class FrmColor;
class FrmConf;
class Frmabt;
class TabLabel;
class StatusToggle;
class Logo;
class HoverFeedback;
class FrmCon;
class PicGR;
class PartHighlight;

// test_dpi and the fit test: whether the main window takes its compact layout.
bool use_compact_layout(double dpi, QSize available_screen);
// The size the main window opens at: its layout's size, cut to the screen's free area when larger.
QSize opening_size(bool compact, double dpi, QSize available_screen);

class Frmmain : public QMainWindow {
 public:
  using ProviderFactory = std::function<std::unique_ptr<wmi::Provider>()>;
  using SplashProgress = std::function<void(int dot)>;

  // Shows a message of the device set-up; message boxes unless replaced (tests record them instead).
  using MessageSink = engine::D3DInit::MessageSink;

  // The program folder and the preferences folder come from the caller (default_folders() in the
  // program, temporary ones in tests).
  explicit Frmmain(AppFolders folders, ProviderFactory providers = nullptr, MessageSink messages = nullptr,
                   engine::DeviceFactory devices = engine::default_device_factory);
  ~Frmmain() override;

  // Start-up: device, scene, media folder and model, the window hidden all along (the splash shows the
  // progress); the window is shown and the auto-build timer armed at the end.
  bool load(const SplashProgress& splash = nullptr);
  // The build cycle: scan, reset the model, categories, read the report with every builder, draw.
  void mnuslpc_Click();

  QTreeWidget* tree() const { return TrView1_; }
  PicGR* view() const { return PicGR_; }
  FrmCon* progress() const { return FrmCon_; }
  // Runs one command of the toolbar, the menus or the pan pad.
  void run(Command c);
  // "Home" (false) or "Support" (true): which toolbar panels are in view.
  void select_tab(bool support);
  bool support_selected() const { return support_selected_; }
  QMenu* tab_menu(const QString& tab) const;
  // Whether a toolbar group is in view, and the picture button (or pad arrow) of a command.
  bool panel_shown(Panel p) const;
  QToolButton* button(Command c) const { return toolbar_.buttons.at(c); }
  // The background colour dialog, modal; "OK" recolours the 3D view.
  void show_colour_dialog();
  FrmColor* colour_dialog() const { return FrmColor_; }
  Frmabt* about_box() const { return Frmabt_; }
  StatusToggle* status_toggle(StatusField field) const { return Image2_[static_cast<int>(field)]; }
  // By control index: 0 the part name, 2 the host name, 3 the address; null for any other (1 and 4).
  StatusToggle* status_toggle(int index) const;
  Logo* logo() const { return pictoval_; }
  HoverFeedback* hover() const { return hover_; }
  // The settings dialog, modeless; made on first need.
  FrmConf* settings_dialog();
  // The namespace the next build cycle's collectors connect to.
  const std::string& wmi_namespace() const { return wmi_namespace_; }
  VirtualPc* model() const { return pc_.get(); }
  QString label1() const;
  QLabel* part_name_field() const { return Label1_; }
  QSplitter* splitter() const { return splitter_; }
  PartHighlight* highlight() const { return highlight_.get(); }
  const AppFolders& folders() const { return folders_; }
  const Preferences& preferences() const { return preferences_; }
  // The tree item of a node key, null when the tree has none.
  QTreeWidgetItem* tree_item(const std::string& key) const;
  QTimer& auto_build_timer() { return Timer1_; }
  // Called at the end of every build cycle (the --grab mode and tests wait for it).
  void on_build_finished(std::function<void()> f) { build_finished_ = std::move(f); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void build_toolbar();
  void about_box(bool modal);
  void show_tree();
  void set_indicator(int index, bool shown);
  void update_caption();
  void part_pressed();
  void tree_node_selected(QTreeWidgetItem* item);
  void resize_view(QSize device_pixels);
  void front_view();
  void add_shortcuts();
  void show_message(engine::MessageKind kind, std::string_view text);
  // A failure the user can act on: the status line says it, and a message box (or the sink) too.
  void report_failure(const QString& text);
  void remember_layout();

  AppFolders folders_;
  Preferences preferences_;
  ProviderFactory providers_;
  MessageSink messages_;
  engine::DeviceFactory devices_;
  engine::D3DInit init_;
  std::unique_ptr<engine::D3DUtil> util_;
  std::unique_ptr<VirtualPc> pc_;
  InventoryState inventory_;
  QTreeWidget* TrView1_;  // the hardware tree, on the left
  PicGR* PicGR_;          // the 3D view of the virtual PC, on the right
  QSplitter* splitter_;   // holds the tree and the 3D view side by side
  std::unique_ptr<PartHighlight> highlight_;
  std::unordered_map<std::string, QTreeWidgetItem*> tree_items_;  // by node key
  bool selecting_from_view_ = false;
  bool camera_moved_ = false;  // a zoom or move command put the eye at the camera values
  engine::Matrix front_matrix_;
  QLabel* Label1_;                                     // the part-name field in the top bar
  QLabel *Label2_, *Label3_;                           // status bar: the host name, the network address
  std::array<QLabel*, kIndicators> imgbot_{};          // status bar indicators, by Indicator
  FrmCon* FrmCon_;                                     // the scan progress dialog
  FrmColor* FrmColor_ = nullptr;                       // the background colour dialog
  Frmabt* Frmabt_ = nullptr;                           // the About box
  std::array<StatusToggle*, kStatusFields> Image2_{};  // the eye toggles of the fields, by StatusField
  Logo* pictoval_ = nullptr;                           // the program logo in the toolbar; opens the About box
  HoverFeedback* hover_ = nullptr;
  FrmConf* FrmConf_ = nullptr;  // the settings dialog, made on first need
  Settings settings_;
  std::string wmi_namespace_{wmi::kDefaultNamespace};
  TabLabel* home_tab_ = nullptr;  // the "Home" and "Support" tab labels
  TabLabel* support_tab_ = nullptr;
  bool support_selected_ = false;
  std::map<std::string, QMenu*> tab_menus_;
  ToolbarPanels toolbar_;
  QTimer Timer1_;  // the auto-build: the first build cycle, five seconds after the window shows
  std::function<void()> build_finished_;
  bool building_ = false;
  double dpi_ = 96;
};

}  // namespace rigview::app

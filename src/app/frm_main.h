#pragma once
// Frmmain: the main window. The hardware tree, the 3D view, the toolbar, the status bar, and the build
// cycle that scans the machine and fills the tree and the model.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/commands.h"
#include "app/preferences.h"
#include "app/settings_file.h"
#include "app/snapshot_actions.h"
#include "app/toolbar_panels.h"
#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "scan/local_host.h"
#include "scan/wmi/provider.h"
#include "snapshot/diff.h"
#include "snapshot/snapshot.h"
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

class DetailsPane;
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
  // This machine's provider with the firmware table read with administrator rights; when that cannot be
  // had, the normal provider and the reason in `warning`.
  using AdminProviderFactory = std::function<std::unique_ptr<wmi::Provider>(std::string& warning)>;
  using SplashProgress = std::function<void(int dot)>;

  // Shows a message of the device set-up; message boxes unless replaced (tests record them instead).
  using MessageSink = engine::D3DInit::MessageSink;

  // The program folder and the preferences folder come from the caller (default_folders() in the
  // program, temporary ones in tests).
  explicit Frmmain(AppFolders folders, ProviderFactory providers = nullptr, MessageSink messages = nullptr,
                   engine::DeviceFactory devices = engine::default_device_factory);
  ~Frmmain() override;

  // Start-up: device, scene, media folder and model, the window hidden all along (the splash shows the
  // progress); the window is shown and the auto-build timer armed at the end, or the snapshot given to
  // open_at_start shown instead.
  bool load(const SplashProgress& splash = nullptr);
  // The build cycle: scan, reset the model, categories, read the report with every builder, draw; then
  // the scan's snapshot is kept beside the report and compared with the one of the scan before.
  void mnuslpc_Click();

  // The snapshot the tree shows: the last scan's or an opened one; null before the first build.
  const snapshot::Snapshot* current_snapshot() const { return snapshot_ ? &*snapshot_ : nullptr; }
  const HardwareTree& inventory_tree() const { return inventory_.tree; }
  // Shows a snapshot file's tree, details and lit PC without scanning. A file that cannot be read is
  // said (naming it and why) and changes nothing.
  bool open_snapshot(const std::filesystem::path& file);
  // Shows a snapshot read already; `file` is where it came from.
  void show_snapshot(snapshot::Snapshot snap, const std::filesystem::path& file);
  // The snapshot load() shows in place of the auto-build (the command line's FILE).
  void open_at_start(snapshot::Snapshot snap, std::filesystem::path file);
  // The shown snapshot as a report file; false (and the user told why) when it cannot be written.
  bool export_report(const ExportChoice& choice);
  // The 3D view's current frame as a PNG file.
  bool save_picture(const std::filesystem::path& file);
  // Where the file commands ask for their files; the standard dialogs unless replaced (tests).
  void set_file_dialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }
  DetailsPane* details() const { return details_; }
  QSplitter* tree_splitter() const { return tree_splitter_; }
  QLabel* host_field() const { return Label2_; }
  QLabel* address_field() const { return Label3_; }
  // The status bar's line of what the last scan changed, or which snapshot is shown.
  QLabel* change_field() const { return changes_field_; }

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
  // Whether the 3D device filters textures smoothly (the Configure menu's "Smooth textures").
  bool device_smooths_textures() const;
  // The tree item of a node key, null when the tree has none.
  QTreeWidgetItem* tree_item(const std::string& key) const;
  QTimer& auto_build_timer() { return Timer1_; }
  // Called at the end of every build cycle (the --grab mode and tests wait for it).
  void on_build_finished(std::function<void()> f) { build_finished_ = std::move(f); }
  // Tests replace the pkexec helper with their own.
  void set_admin_providers(AdminProviderFactory f) { admin_providers_ = std::move(f); }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_toolbar();
  void about_box(bool modal);
  void show_tree();
  void set_indicator(int index, bool shown);
  void update_caption();
  void part_pressed();
  void tree_node_selected(QTreeWidgetItem* item);
  // The details pane for a tree item: the scan, a category's parts or one part.
  void show_details(QTreeWidgetItem* item);
  // The keys of the open tree nodes (the remembered ones while the tree is empty), and opening them.
  QStringList open_node_keys() const;
  void reopen_nodes(const QStringList& keys);
  void show_host(const std::string& name, const std::string& address, const QString& title);
  void copy_node_text();
  void resize_view(QSize device_pixels);
  void front_view();
  void set_smooth_textures(bool on);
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
  LocalHost local_host_;                        // this machine, which a build scans
  std::optional<snapshot::Snapshot> snapshot_;  // what the tree shows
  std::optional<std::vector<snapshot::PartChange>>
      changes_;  // since the scan before; none: nothing to compare
  std::optional<std::pair<snapshot::Snapshot, std::filesystem::path>> start_snapshot_;
  FileDialogs dialogs_;
  std::map<Command, QAction*> menu_actions_;  // the tab menus' entries, by command
  QTreeWidget* TrView1_;                      // the hardware tree, on the left
  PicGR* PicGR_;                              // the 3D view of the virtual PC, on the right
  QSplitter* splitter_;                       // holds the tree and the 3D view side by side
  QSplitter* tree_splitter_;                  // the tree over the details pane, on the left
  DetailsPane* details_;                      // what the selected node stands for, under the tree
  QLabel* changes_field_;                     // status bar: the changes since the last scan
  std::unique_ptr<PartHighlight> highlight_;
  std::unordered_map<std::string, QTreeWidgetItem*> tree_items_;  // by node key
  bool selecting_from_view_ = false;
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
  AdminProviderFactory admin_providers_;
  std::unique_ptr<wmi::Provider> next_provider_;  // the next build's only, instead of providers_()
  void build_with_admin_rights();
  bool building_ = false;
  double dpi_ = 96;
};

}  // namespace rigview::app

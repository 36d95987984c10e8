#pragma once
// The desktop program's own preferences (window geometry, splitters, expanded tree categories, messages
// not to show again), kept apart from the nine-line settings file in the user's configuration folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace rigview::app {

// Where the desktop program keeps its files: the program folders (see util/program_folder.h) of the
// settings file, of the report and of the data cache, and the folder of its preferences. Tests hand in
// temporary folders.
struct AppFolders {
  std::filesystem::path program;  // the settings file "tvrsc.ini"
  std::filesystem::path preferences;
  std::filesystem::path state;  // the report
  std::filesystem::path cache;  // the data cache's node folders
  std::filesystem::path media;  // the model files; empty: the installed (or build tree's) media folder
};
// The program folders, and $XDG_CONFIG_HOME/rigview (~/.config/rigview) for the preferences.
AppFolders default_folders();

struct Preferences {
  QByteArray window_geometry;
  QByteArray splitter_state;
  QByteArray details_splitter_state;  // the tree over the details pane
  QStringList expanded_nodes;         // keys of the tree nodes left open
  bool hide_no_hardware_message = false;
  bool smooth_textures = true;  // the 3D view's "Smooth textures" render setting

  static constexpr const char* kFileName = "preferences.ini";
};

// A missing or unreadable file gives the defaults.
Preferences read_preferences(const std::filesystem::path& folder);
// The folder is made when missing; an empty text when written, else what failed with its reason.
QString write_preferences(const std::filesystem::path& folder, const Preferences& p);

}  // namespace rigview::app

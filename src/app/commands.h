#pragma once
// The main window's commands as data: the toolbar buttons with their panels, and the pop-up menus of the
// tab row. Frmmain runs a Command; these tables say where each one is offered.
#include <vector>

namespace rigview::app {

enum class Command {
  BuildPc,
  BuildPcAdmin,
  Reset,
  FrontView,
  ViewAll,
  FoundParts,
  ZoomIn,
  ZoomOut,
  MoveUp,
  MoveLeft,
  MoveDown,
  MoveRight,
  Lights,
  Color,
  Settings,
  Axes,
  Base,
  UserGuide,
  HomePage,
  Store,
  About,
  Exit,
  OpenSnapshot,
  ExportReport,
  SavePicture,
  SmoothTextures,
};

enum class Panel { Scan, PC, Zoom, Configure, Support, PanPad };

struct ToolbarButton {
  int index;  // the button's number in the window's design
  const char* caption;
  const char* tooltip;
  Panel panel;
  Command command;
};

// In toolbar order, panel by panel.
inline const std::vector<ToolbarButton> kToolbar = {
    {5, "Build PC", "Scan Local PC", Panel::Scan, Command::BuildPc},
    {2, "Reset", "Reset virtual view", Panel::PC, Command::Reset},
    {-1, "Front", "Front view: the model and the camera as at start-up (Home)", Panel::PC,
     Command::FrontView},
    {3, "View", "View all hardware available in virtual mode", Panel::PC, Command::ViewAll},
    {-1, "Found", "Found parts: the parts of the shown machine, as its scan found them (F)", Panel::PC,
     Command::FoundParts},
    {6, "In", "Zoom In", Panel::Zoom, Command::ZoomIn},
    {7, "Out", "Zoom Out", Panel::Zoom, Command::ZoomOut},
    {9, "Lights", "Switch virtual lights On/Off", Panel::Configure, Command::Lights},
    {8, "Color", "Background Color", Panel::Configure, Command::Color},
    {14, "Settings", "Settings", Panel::Configure, Command::Settings},
    {16, "3D", "Show or Hide axes", Panel::Configure, Command::Axes},
    {17, "Base", "Show or Hide base", Panel::Configure, Command::Base},
    {13, "Help", "Online User Guide", Panel::Support, Command::UserGuide},
    {15, "Web", "Visit TOVAL Technologies website", Panel::Support, Command::HomePage},
    {20, "Store", "Visit TOVAL Technologies store", Panel::Support, Command::Store},
    // The pan pad's four arrows.
    {-1, "Up", "Move Up", Panel::PanPad, Command::MoveUp},
    {-1, "Left", "Move Left", Panel::PanPad, Command::MoveLeft},
    {-1, "Down", "Move Down", Panel::PanPad, Command::MoveDown},
    {-1, "Right", "Move Right", Panel::PanPad, Command::MoveRight},
};

// The toolbar's titled groups, in their order; "Support" takes the place of the others when shown.
struct PanelTitle {
  Panel panel;
  const char* title;
};
inline constexpr PanelTitle kPanelTitles[] = {{Panel::Scan, "Scan"},
                                              {Panel::PC, "PC"},
                                              {Panel::Zoom, "Zoom"},
                                              {Panel::Configure, "Configure"},
                                              {Panel::Support, "Support"}};

struct MenuEntry {
  const char* submenu;  // nullptr: the entry sits in the menu itself
  const char* text;     // nullptr: a separator line
  Command command;
};

struct TabMenu {
  const char* tab;   // the tab label that pops the menu up
  const char* name;  // the menu's own name
  std::vector<MenuEntry> entries;
};

inline const std::vector<TabMenu> kTabMenus = {
    {"Main",
     "main",
     {{nullptr, "Open snapshot\u2026", Command::OpenSnapshot},
      {nullptr, "Export report\u2026", Command::ExportReport},
      {nullptr, "Save 3D picture\u2026", Command::SavePicture},
      {nullptr, nullptr, Command::Exit},
      {nullptr, "Support", Command::UserGuide},
      {nullptr, nullptr, Command::Exit},
      {nullptr, "About Toval Rigview", Command::About},
      {nullptr, nullptr, Command::Exit},
      {nullptr, "Exit", Command::Exit}}},
    {"Scan",
     "Nodes",
     {{nullptr, "Build PC", Command::BuildPc},
      {nullptr, "Scan with administrator rights\u2026", Command::BuildPcAdmin}}},
    {"PC",
     "PC",
     {{nullptr, "Reset", Command::Reset},
      {nullptr, "Front view", Command::FrontView},
      {"Move", "Up", Command::MoveUp},
      {"Move", "Left", Command::MoveLeft},
      {"Move", "Right", Command::MoveRight},
      {"Move", "Down", Command::MoveDown},
      {"Zoom", "In", Command::ZoomIn},
      {"Zoom", "Out", Command::ZoomOut},
      {nullptr, "Found parts", Command::FoundParts}}},
    {"Configure",
     "Configure",
     {{nullptr, "Settings", Command::Settings},
      {nullptr, "Backcolor", Command::Color},
      {nullptr, "Smooth textures", Command::SmoothTextures}}},
};

// "Home" shows these panels and hides the Support panel; "Support" the other way round. The pan pad
// stays in view under both.
inline const std::vector<Panel> kHomePanels = {Panel::Scan, Panel::PC, Panel::Zoom, Panel::Configure};

}  // namespace rigview::app

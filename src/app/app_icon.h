#pragma once
// The application icon: the desktop's installed "rigview" icon theme entry, else the icon files of the
// source tree's or installation's data/icons folder beside the executable.
#include <QIcon>

namespace rigview::app {

// Null when no icon is installed or shipped (the window system then shows its generic one).
QIcon app_icon();

}  // namespace rigview::app

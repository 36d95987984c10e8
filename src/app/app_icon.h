#pragma once
// The application icon: the desktop's "rigview" icon theme entry, else the hicolor icon files of the
// installation or of the source tree, found from the executable's folder.
#include <QIcon>

namespace rigview::app {

// Null when no icon is installed or shipped (the window system then shows its generic one).
QIcon app_icon();

}  // namespace rigview::app

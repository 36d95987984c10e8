#pragma once
// The toolbar's pictures: one glyph per command on a tile, with a brighter hover picture.
#include <QIcon>

#include "app/commands.h"

namespace rigview::app {

// Normal picture in QIcon::Normal mode, hover picture in QIcon::Active mode.
QIcon command_icon(Command c);

}  // namespace rigview::app

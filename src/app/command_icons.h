#pragma once
// The toolbar's pictures: one glyph per command on a tile, with a brighter hover picture.
#include <QPixmap>

#include "app/commands.h"

namespace rigview::app {

// The normal or the hover picture of a command; null for a command without one.
QPixmap command_picture(Command c, bool hover);

}  // namespace rigview::app

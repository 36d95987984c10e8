#pragma once
// The tree's image list: one pictogram per image key, drawn here for each size and pixel ratio.
#include <QIcon>
#include <QString>
#include <vector>

namespace rigview::app {

// Null for a key the list does not hold.
QIcon tree_icon(const QString& image_key);
// The image list's keys, in list order.
const std::vector<QString>& tree_icon_keys();

}  // namespace rigview::app

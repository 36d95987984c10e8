#pragma once
// The tree's image list: one picture per image key, drawn here so each is distinct at a glance.
#include <QIcon>
#include <QString>

namespace rigview::app {

QIcon tree_icon(const QString& image_key);

}  // namespace rigview::app

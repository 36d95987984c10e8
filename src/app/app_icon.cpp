#include "app/app_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rigview::app {
namespace {

// Icon folders tried from the executable's folder upwards: a build tree (build/<variant>/bin) finds the
// source tree's data/icons, an installation (prefix/bin) its share/rigview/icons.
constexpr const char* kIconFolders[] = {"data/icons", "share/rigview/icons"};
constexpr int kLevelsUp = 4;

}  // namespace

QIcon app_icon() {
  QIcon icon = QIcon::fromTheme("rigview");
  if (!icon.isNull()) return icon;
  QDir dir(QCoreApplication::applicationDirPath());
  for (int level = 0; level <= kLevelsUp; ++level) {
    for (const char* folder : kIconFolders) {
      const QDir icons(dir.filePath(folder));
      if (!icons.exists()) continue;
      for (const QFileInfo& file :
           icons.entryInfoList({"rigview*.svg", "rigview*.png"}, QDir::Files, QDir::Name))
        icon.addFile(file.absoluteFilePath());
      if (!icon.isNull()) return icon;
    }
    if (!dir.cdUp()) break;
  }
  return icon;
}

}  // namespace rigview::app

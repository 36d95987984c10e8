#include "app/app_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rigview::app {
namespace {

// Icon themes tried from the executable's folder upwards: an installation (prefix/bin) has
// share/icons/hicolor, a build tree (build/<variant>/bin) finds the source tree's data/icons/hicolor.
constexpr const char* kThemeFolders[] = {"share/icons/hicolor", "data/icons/hicolor"};
constexpr int kLevelsUp = 4;

// Every size the theme folder holds: the PNGs drawn for small sizes, the SVG for the rest.
QIcon icon_from(const QDir& theme) {
  QIcon icon;
  for (const QFileInfo& size : theme.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QFileInfo file(size.filePath() + "/apps/rigview.png");
    if (file.isFile()) icon.addFile(file.filePath());
  }
  const QFileInfo svg(theme.filePath("scalable/apps/rigview.svg")),
      source_svg(theme.filePath("../rigview.svg"));
  if (svg.isFile())
    icon.addFile(svg.filePath());
  else if (source_svg.isFile())
    icon.addFile(source_svg.filePath());
  return icon;
}

}  // namespace

QIcon app_icon() {
  QIcon icon = QIcon::fromTheme("rigview");
  if (!icon.isNull()) return icon;
  QDir dir(QCoreApplication::applicationDirPath());
  for (int level = 0; level <= kLevelsUp; ++level) {
    for (const char* folder : kThemeFolders)
      if (dir.exists(folder)) {
        icon = icon_from(QDir(dir.filePath(folder)));
        if (!icon.isNull()) return icon;
      }
    if (!dir.cdUp()) break;
  }
  return icon;
}

}  // namespace rigview::app

#include "app/preferences.h"

#include <QFile>
#include <system_error>

#include "util/program_folder.h"

namespace rigview::app {
namespace {

// One "key=value" a line; byte arrays in base64, lists separated by "|" (tree keys hold no "|").
constexpr char kGeometry[] = "window_geometry", kSplitter[] = "splitter_state",
               kDetailsSplitter[] = "details_splitter_state", kExpanded[] = "expanded_nodes",
               kHideNoHardware[] = "hide_no_hardware_message", kSmoothTextures[] = "smooth_textures";

QString file_of(const std::filesystem::path& folder) {
  return QString::fromStdString((folder / Preferences::kFileName).string());
}

}  // namespace

AppFolders default_folders() {
  return {program_folder(FileKind::Settings),
          program_folder(FileKind::Preferences),
          program_folder(FileKind::State),
          program_folder(FileKind::Cache),
          {}};
}

Preferences read_preferences(const std::filesystem::path& folder) {
  Preferences p;
  QFile file(file_of(folder));
  if (!file.open(QIODevice::ReadOnly)) return p;
  const QByteArray text = file.read(1 << 20);  // far more than the preferences ever take
  for (const QByteArray& line : text.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QByteArray key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
    if (key == kGeometry)
      p.window_geometry = QByteArray::fromBase64(value);
    else if (key == kSplitter)
      p.splitter_state = QByteArray::fromBase64(value);
    else if (key == kDetailsSplitter)
      p.details_splitter_state = QByteArray::fromBase64(value);
    else if (key == kExpanded) {
      // Untrimmed: a node key may begin or end with a blank and must come back as it was written.
      // Carriage returns are no part of a key (a file edited elsewhere may end its lines with one).
      QByteArray keys = line.mid(eq + 1);
      keys.replace("\r", QByteArray());
      p.expanded_nodes = QString::fromUtf8(keys).split('|', Qt::SkipEmptyParts);
    } else if (key == kHideNoHardware)
      p.hide_no_hardware_message = value == "true";
    else if (key == kSmoothTextures)
      p.smooth_textures = value != "false";
  }
  return p;
}

QString write_preferences(const std::filesystem::path& folder, const Preferences& p) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec)
    return QString("cannot make the folder '%1': %2")
        .arg(QString::fromStdString(folder.string()), QString::fromStdString(ec.message()));
  QByteArray text;
  text += QByteArray(kGeometry) + '=' + p.window_geometry.toBase64() + '\n';
  text += QByteArray(kSplitter) + '=' + p.splitter_state.toBase64() + '\n';
  text += QByteArray(kDetailsSplitter) + '=' + p.details_splitter_state.toBase64() + '\n';
  text += QByteArray(kExpanded) + '=' + p.expanded_nodes.join('|').toUtf8() + '\n';
  text += QByteArray(kHideNoHardware) + '=' + (p.hide_no_hardware_message ? "true" : "false") + '\n';
  text += QByteArray(kSmoothTextures) + '=' + (p.smooth_textures ? "true" : "false") + '\n';
  const WriteResult written = write_own_file(folder / Preferences::kFileName,
                                             {text.constData(), static_cast<std::size_t>(text.size())});
  return QString::fromStdString(written.message());
}

}  // namespace rigview::app

#include "app/snapshot_actions.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLayout>
#include <cstring>

namespace rigview::app {
namespace {

constexpr const char* kSnapshotFilter = "Rigview snapshots (*.rigview.json *.json);;All files (*)";
// In the order of ExportFormat.
constexpr const char* kExportFilters[] = {"HTML page (*.html)", "JSON snapshot (*.rigview.json)",
                                          "Text (*.txt)"};
constexpr const char* kExportSuffixes[] = {"html", "rigview.json", "txt"};

std::optional<std::filesystem::path> chosen(const QString& file) {
  if (file.isEmpty()) return std::nullopt;
  return std::filesystem::path(file.toStdString());
}

std::optional<ExportChoice> ask_export(QWidget* parent) {
  QFileDialog dialog(parent, "Export report");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's own dialog, so that the check box can sit in it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters;
  for (const char* f : kExportFilters) filters << f;
  dialog.setNameFilters(filters);
  dialog.setDirectory(QDir::homePath());
  dialog.setDefaultSuffix(kExportSuffixes[0]);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    const auto i = filters.indexOf(f);
    if (i >= 0) dialog.setDefaultSuffix(kExportSuffixes[i]);
  });
  auto* anonymize = new QCheckBox("Anonymize (blank serial numbers, UUIDs and MAC addresses)", &dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(anonymize, grid->rowCount(), 0, 1, -1);
  else if (dialog.layout())
    dialog.layout()->addWidget(anonymize);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ExportChoice{dialog.selectedFiles().front().toStdString(),
                      format_of_filter(static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))),
                      anonymize->isChecked()};
}

}  // namespace

snapshot::ExportFormat format_of_filter(int index) {
  switch (index) {
    case 1:
      return snapshot::ExportFormat::Json;
    case 2:
      return snapshot::ExportFormat::Text;
    default:
      return snapshot::ExportFormat::Html;
  }
}

FileDialogs standard_file_dialogs() {
  return {
      [](QWidget* parent) {
        return chosen(
            QFileDialog::getOpenFileName(parent, "Open snapshot", QDir::homePath(), kSnapshotFilter));
      },
      ask_export,
      [](QWidget* parent) {
        return chosen(QFileDialog::getSaveFileName(parent, "Save 3D picture",
                                                   QDir(QDir::homePath()).filePath("rigview.png"),
                                                   "PNG pictures (*.png)"));
      },
  };
}

engine::Image frame_image(const QImage& frame) {
  const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
  engine::Image image{argb.width(), argb.height(), {}};
  image.pixels.resize(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * argb.width(), argb.constScanLine(y),
                static_cast<std::size_t>(argb.width()) * sizeof(std::uint32_t));
  return image;
}

}  // namespace rigview::app

/*
 * Supplies the dialogs behind FileDialogs and turns a view frame into an engine::Image. In the
 * export dialog, kExportFilters pairs each file type filter with a format. The same table sets the
 * default suffix as the user switches filters and, through format_of_filter, picks the returned
 * format. The open and save picture dialogs start in the home folder, and an empty file name
 * becomes std::nullopt through chosen.
 */
#include "app/snapshot_actions.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLayout>
#include <cstring>
#include <iterator>
#include <string>

namespace rigview::app {
namespace {

constexpr const char* kSnapshotFilter = "Rigview snapshots (*.rigview.json *.json);;All files (*)";
// The export dialog's file types, first the default; each file name ends as export_suffix says.
struct ExportFilter {
  const char* text;
  snapshot::ExportFormat format;
};
// A filter's position in this array is the index format_of_filter maps, and the first entry is the
// default.
constexpr ExportFilter kExportFilters[] = {{"HTML page (*.html)", snapshot::ExportFormat::Html},
                                           {"JSON snapshot (*.rigview.json)", snapshot::ExportFormat::Json},
                                           {"Text (*.txt)", snapshot::ExportFormat::Text}};

// QFileDialog's default suffix has no leading dot.
QString default_suffix(snapshot::ExportFormat format) {
  // substr(1) drops the first character: ".html" becomes "html".
  return QString::fromStdString(std::string(snapshot::export_suffix(format).substr(1)));
}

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
  for (const ExportFilter& f : kExportFilters) filters << f.text;
  dialog.setNameFilters(filters);
  dialog.setDirectory(QDir::homePath());
  dialog.setDefaultSuffix(default_suffix(kExportFilters[0].format));
  // filterSelected passes the filter's text, which is looked up in the captured copy of the list.
  // With Text chosen, a typed name "report" becomes report.txt.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    const auto i = filters.indexOf(f);
    if (i >= 0) dialog.setDefaultSuffix(default_suffix(format_of_filter(static_cast<int>(i))));
  });
  // The box is a child of the dialog and goes when the dialog does. A grid layout gets it on a new
  // bottom row spanning every column.
  auto* anonymize = new QCheckBox("Anonymize (blank serial numbers, UUIDs and MAC addresses)", &dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(anonymize, grid->rowCount(), 0, 1, -1);
  else if (dialog.layout())
    dialog.layout()->addWidget(anonymize);
  // Cancelling, or accepting with no file, gives none.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ExportChoice{dialog.selectedFiles().front().toStdString(),
                      format_of_filter(static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))),
                      anonymize->isChecked()};
}

}  // namespace

snapshot::ExportFormat format_of_filter(int index) {
  // An index outside the table gives the first filter's format.
  const bool known = index >= 0 && index < static_cast<int>(std::size(kExportFilters));
  return kExportFilters[known ? index : 0].format;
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
  // Converted first, so that each pixel is one 32-bit word.
  const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
  engine::Image image{argb.width(), argb.height(), {}};
  image.pixels.resize(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
  // The pixels are copied one scan line at a time into a packed buffer of width × height words.
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * argb.width(), argb.constScanLine(y),
                static_cast<std::size_t>(argb.width()) * sizeof(std::uint32_t));
  return image;
}

}  // namespace rigview::app

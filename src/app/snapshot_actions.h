#pragma once
// The file commands of the main window: where a snapshot is opened from, a report exported to and the
// 3D picture saved to. The window asks through these hooks, so tests can answer without a dialog.
#include <QImage>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/image.h"
#include "snapshot/export.h"

class QWidget;

namespace rigview::app {

struct ExportChoice {
  std::filesystem::path file;
  snapshot::ExportFormat format = snapshot::ExportFormat::Html;
  bool anonymize = false;
};

struct FileDialogs {
  // Each gives none when the user cancels.
  std::function<std::optional<std::filesystem::path>(QWidget* parent)> open_snapshot;
  std::function<std::optional<ExportChoice>(QWidget* parent)> export_report;
  std::function<std::optional<std::filesystem::path>(QWidget* parent)> save_picture;
};

// The file dialogs the program shows: the export's format follows the file type chosen, and a check
// box asks for the anonymized report.
FileDialogs standard_file_dialogs();

// The export's format by the file type filter's position (HTML, JSON, text).
snapshot::ExportFormat format_of_filter(int index);

// A frame the view shows, as the engine's image (the same 0xAARRGGBB pixels).
engine::Image frame_image(const QImage& frame);

}  // namespace rigview::app

/*
 * Shows a sensors::Monitor in a top-level window, polled once a second while the window is shown
 * and the check box is on. Each refresh_now reads the monitor, gives every reading with a value a
 * time-stamped sample in its history, rewrites the table in place, passes the selected reading's
 * history to the graph and appends CSV rows to an open log. Table row i is monitor_.rows()[i], and
 * column 0 holds the reading's key under Qt::UserRole. That key lets a selection follow its
 * reading when rows are added or removed.
 */
#include "app/sensors_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <optional>

#include "app/sensor_graph.h"
#include "sensors/output.h"
#include "util/text.h"

namespace rigview::app {
namespace {

constexpr int kRefreshMs = 1000;
constexpr int kColumns = 7;

QString plain(const std::string& text) {
  return QString::fromStdString(printable_text(text));
}

// Gives "-" when there is no value. The table asks for the unit symbol only in the Value column,
// so Min, Max and Average show bare numbers with the unit's decimals.
QString number(const std::optional<double>& value, sensors::Unit unit, bool with_unit) {
  if (!value) return "-";
  QString text = QString::number(*value, 'f', sensors::unit_decimals(unit));
  const std::string_view symbol = sensors::unit_symbol(unit);
  if (with_unit && !symbol.empty())
    text += " " + QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size()));
  return text;
}

}  // namespace

SensorsWindow::SensorsWindow(std::filesystem::path root, QWidget* parent)
    : QWidget(parent, Qt::Window), monitor_(std::move(root)) {
  setObjectName("SensorsWindow");
  setWindowTitle("Sensors");
  resize(860, 560);
  table_ = new QTableWidget(0, kColumns, this);
  table_->setHorizontalHeaderLabels({"Part", "Sensor", "Value", "Min", "Max", "Average", "Limits"});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  graph_ = new SensorGraph(this);
  on_ = new QCheckBox("Sensors on", this);
  on_->setChecked(true);
  auto* log = new QPushButton("Log to CSV…", this);
  status_ = new QLabel(this);
  // The status line names files chosen by the user, so it is never read as markup.
  status_->setTextFormat(Qt::PlainText);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(table_);
  split->addWidget(graph_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* bar = new QHBoxLayout;
  bar->addWidget(on_);
  bar->addWidget(log);
  bar->addWidget(status_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(bar);

  // The timer is not started here; showEvent or set_sensors_on starts it.
  timer_.setInterval(kRefreshMs);
  connect(&timer_, &QTimer::timeout, this, [this] { refresh_now(); });
  connect(on_, &QCheckBox::toggled, this, [this](bool on) { set_sensors_on(on); });
  connect(log, &QPushButton::clicked, this, [this] { choose_log(); });
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { show_selected(); });
  // Started once: every sample time is seconds since the window was made, so a history kept across
  // hide and show stays on one time base.
  clock_.start();
}

QString SensorsWindow::status() const {
  return status_->text();
}

void SensorsWindow::set_sensors_on(bool on) {
  // setChecked emits toggled, which calls this again with the same value; the check stops the
  // calls there.
  if (on_->isChecked() != on) on_->setChecked(on);  // comes back here through toggled
  if (!on) {
    timer_.stop();
    status_->setText("Sensors off");
    return;
  }
  status_->clear();
  // While hidden only the check box changes; showEvent starts the timer later.
  if (isVisible()) {
    refresh_now();
    timer_.start();
  }
}

void SensorsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (on_->isChecked()) {
    // Refreshing at once fills the table without waiting a second.
    refresh_now();
    timer_.start();
  }
}

void SensorsWindow::hideEvent(QHideEvent* event) {
  timer_.stop();  // nobody looks: nothing is read
  QWidget::hideEvent(event);
}

void SensorsWindow::refresh_now() {
  const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  monitor_.refresh(seconds);
  for (const sensors::Row& r : monitor_.rows()) {
    if (!r.value) continue;
    auto& samples = history_[r.source.key];
    // A reading without a value adds no sample, and the graph's line joins straight across the
    // gap.
    samples.emplace_back(seconds, *r.value);
    while (!samples.empty() && seconds - samples.front().first > SensorGraph::kSpan) samples.pop_front();
  }
  // The table is filled first, so the selected row index refers to the current rows when
  // show_selected reads it.
  fill_table();
  show_selected();
  if (log_.isOpen()) {
    const std::string rows = sensors::csv_rows(
        monitor_.rows(), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString());
    // A short write or a failed flush closes the log and shows why. Later refreshes then skip
    // logging until a file is chosen again.
    if (log_.write(rows.data(), static_cast<qint64>(rows.size())) != static_cast<qint64>(rows.size()) ||
        !log_.flush()) {
      status_->setText("Cannot write '" + log_.fileName() + "': " + log_.errorString());
      log_.close();
    }
  }
}

void SensorsWindow::fill_table() {
  const auto& rows = monitor_.rows();
  // A reading that joins may land above the selected one: the selection follows its reading.
  QString selected_key;
  if (const auto selection = table_->selectedItems(); !selection.isEmpty())
    selected_key = table_->item(selection.first()->row(), 0)->data(Qt::UserRole).toString();
  // This is true for any change in the row count, shrinking too.
  const bool grew = table_->rowCount() != static_cast<int>(rows.size());
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const sensors::Row& r = rows[static_cast<std::size_t>(i)];
    const bool seen = r.stats.count > 0;
    const std::array<QString, kColumns> cells = {
        plain(r.source.part.display()),
        plain(r.source.chip + " " + r.source.label),
        number(r.value, r.source.unit, true),
        number(seen ? std::optional(r.stats.min) : std::nullopt, r.source.unit, false),
        number(seen ? std::optional(r.stats.max) : std::nullopt, r.source.unit, false),
        number(r.stats.average(), r.source.unit, false),
        plain(sensors::limits_text(r.source)),
    };
    for (int c = 0; c < kColumns; ++c) {
      QTableWidgetItem* item = table_->item(i, c);
      if (!item) {
        item = new QTableWidgetItem;
        if (c >= 2 && c <= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(i, c, item);
      }
      if (item->text() != cells[static_cast<std::size_t>(c)])
        item->setText(cells[static_cast<std::size_t>(c)]);
    }
    // Set on every refresh, because row i may now hold a different reading.
    table_->item(i, 0)->setData(Qt::UserRole, QString::fromStdString(r.source.key));
  }
  if (grew) table_->resizeColumnsToContents();  // new names: widths once, not at every refresh
  // This only reselects when the count changed; with an unchanged count the selection stays on the
  // same row index.
  if (grew && !selected_key.isEmpty())
    for (int i = 0; i < table_->rowCount(); ++i)
      if (table_->item(i, 0)->data(Qt::UserRole).toString() == selected_key) {
        table_->selectRow(i);
        break;
      }
}

void SensorsWindow::show_selected() {
  const auto selection = table_->selectedItems();
  if (selection.isEmpty()) {
    graph_->show_reading(nullptr, nullptr);
    return;
  }
  const int row = selection.first()->row();
  // Checks that the selected row still has a reading behind it.
  if (row < 0 || row >= static_cast<int>(monitor_.rows().size())) return;
  const sensors::Row& r = monitor_.rows()[static_cast<std::size_t>(row)];
  const auto it = history_.find(r.source.key);
  // A reading that never had a value has no history, and its graph shows only its limits.
  graph_->show_reading(&r, it == history_.end() ? nullptr : &it->second);
}

bool SensorsWindow::log_to(const QString& file) {
  log_.close();
  log_.setFileName(file);
  // Opened in Append mode, so an existing log keeps its rows.
  if (!log_.open(QIODevice::WriteOnly | QIODevice::Append)) {
    status_->setText("Cannot write '" + file + "': " + log_.errorString());
    return false;
  }
  // Only a new or empty file gets the header.
  if (log_.size() == 0) {
    const std::string header = sensors::csv_header();
    log_.write(header.data(), static_cast<qint64>(header.size()));
  }
  status_->setText("Logging to '" + file + "'");
  return true;
}

void SensorsWindow::choose_log() {
  // The file is appended to, not replaced, so no overwrite question is asked.
  const QString file = QFileDialog::getSaveFileName(this, "Log to CSV", "sensors.csv", "CSV files (*.csv)",
                                                    nullptr, QFileDialog::DontConfirmOverwrite);
  if (!file.isEmpty()) log_to(file);
}

void install_sensors_window(QWidget* window, const std::filesystem::path& root) {
  auto* action = new QAction("Sensors", window);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  // WindowShortcut makes Ctrl+T work while `window` is the active window.
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  QObject::connect(action, &QAction::triggered, window, [window, root] {
    // Each window has one Sensors window, found by its object name. It is created on first use,
    // then shown and raised again on every later Ctrl+T.
    auto* sensors = window->findChild<SensorsWindow*>("SensorsWindow");
    if (!sensors) sensors = new SensorsWindow(root, window);
    sensors->show();
    sensors->raise();
    sensors->activateWindow();
  });
}

}  // namespace rigview::app

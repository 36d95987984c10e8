/*
 * Fills a read-only table from a DetailsTable and turns the user's selection into text. show_table
 * first clears spans, rows and columns, then sets the headers and the rows. A row of one cell in a
 * table of several columns becomes a bold heading across the whole width. selected_text gathers
 * the selected cells into maps ordered by row, then column, so a copy follows table order whatever
 * order the cells were selected in. keyPressEvent puts that text on the clipboard on the
 * platform's copy key.
 */
#include "app/details_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <map>

#include "app/plain_text.h"

namespace rigview::app {

DetailsPane::DetailsPane(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setAlternatingRowColors(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Columns as wide as their texts; a table wider than the pane scrolls instead of cutting them.
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setStyleSheet(
      "QTableWidget { background: white; alternate-background-color: rgb(242, 244, 248); color: black; "
      "gridline-color: rgb(220, 222, 228); }"
      "QHeaderView::section { background: rgb(228, 231, 238); color: black; padding: 2px 6px; "
      "border: none; border-right: 1px solid rgb(200, 204, 212); border-bottom: 1px solid rgb(200, 204, "
      "212); }");
}

void DetailsPane::clear_table() {
  // Spans are cleared along with rows and columns, so no heading span of the previous table
  // carries over to the new rows.
  clearSpans();
  setRowCount(0);
  setColumnCount(0);
}

void DetailsPane::show_table(const snapshot::DetailsTable& table) {
  clear_table();
  setColumnCount(static_cast<int>(table.headers.size()));
  QStringList headers;
  for (const std::string& h : table.headers) headers << QString::fromStdString(h);
  setHorizontalHeaderLabels(headers);
  setRowCount(static_cast<int>(table.rows.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const auto& cells = table.rows[static_cast<std::size_t>(r)];
    // Cells beyond the header count are dropped. A row shorter than the headers leaves its
    // remaining cells without items, and cell_text reads those as empty.
    for (int c = 0; c < static_cast<int>(cells.size()) && c < columnCount(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)]));
      item->setToolTip(plain_tooltip(item->text()));
      setItem(r, c, item);
    }
    // Example: headers {Name, Value} and a row {"Memory"} give one bold cell spanning both
    // columns. With a single column, nothing is spanned. item(r, 0) exists here because the one
    // cell was just set.
    if (cells.size() == 1 && columnCount() > 1) {  // a heading across the table
      QFont bold = font();
      bold.setBold(true);
      item(r, 0)->setFont(bold);
      setSpan(r, 0, 1, columnCount());
    }
  }
}

QString DetailsPane::cell_text(int row, int column) const {
  const QTableWidgetItem* i = item(row, column);
  return i ? i->text() : QString();
}

QString DetailsPane::selected_text() const {
  // Selected indexes come in selection order, and the nested maps sort them. Selecting row 2
  // column 1, then row 1 columns 0 and 2, copies two lines: "a<tab>c", then "b". Gaps between
  // selected columns are not kept.
  std::map<int, std::map<int, QString>> cells;  // row, column: ordered
  for (const QModelIndex& index : selectedIndexes())
    cells[index.row()][index.column()] = cell_text(index.row(), index.column());
  QStringList lines;
  for (const auto& [row, columns] : cells) {
    QStringList texts;
    for (const auto& [column, text] : columns) texts << text;
    lines << texts.join('\t');
  }
  return lines.join('\n');
}

void DetailsPane::keyPressEvent(QKeyEvent* e) {
  // Copy is handled and accepted here. Every other key goes on to the table's own handling.
  if (e->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(selected_text());
    e->accept();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

}  // namespace rigview::app

#pragma once
// DetailsPane: the table under the hardware tree that shows what the selected node stands for. Cells
// can be selected; Ctrl+C copies them as text, a tab between cells and a line a row.
#include <QTableWidget>

#include "snapshot/details_table.h"

namespace rigview::app {

class DetailsPane : public QTableWidget {
 public:
  explicit DetailsPane(QWidget* parent = nullptr);
  void show_table(const snapshot::DetailsTable& table);
  void clear_table();
  // The selected cells in table order; a heading is one cell of its row.
  QString selected_text() const;
  // The text of a cell, empty outside the table.
  QString cell_text(int row, int column) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace rigview::app

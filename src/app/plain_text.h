#pragma once
// Outside text (host names and values from snapshot files, file names, messages naming them) shown by
// Qt. A label, tooltip or message box left to guess takes anything that looks like markup for rich text
// and runs it: <img src=...> reads any path (a FIFO hangs, /dev/zero exhausts memory), width and
// height grow the window without limit.
#include <QMessageBox>
#include <QString>

namespace rigview::app {

// A tooltip that shows `text` as it is (tooltips have no text format of their own): unchanged unless Qt
// would take it for markup.
QString plain_tooltip(const QString& text);

// A message box whose text is never taken for markup; shown with exec() by the caller.
void make_plain(QMessageBox& box);
int show_plain_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace rigview::app

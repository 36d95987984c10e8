#include "app/plain_text.h"

#include <QTextDocument>

namespace rigview::app {

QString plain_tooltip(const QString& text) {
  // Escaped inside a paragraph: then the tooltip is rich text that holds only text.
  return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void make_plain(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
}

int show_plain_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  make_plain(box);
  return box.exec();
}

}  // namespace rigview::app

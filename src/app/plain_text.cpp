#include "app/plain_text.h"

#include <QTextDocument>

namespace rigview::app {

QString plain_tooltip(const QString& text) {
  // A tooltip is taken for rich text by the same guess; text that would be is escaped inside a paragraph,
  // rich text then that holds only text.
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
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

#pragma once
// Lets GoogleTest print a QString as its text when an assertion on one fails (it would print bytes).
#include <QString>
#include <ostream>

// Found by argument-dependent lookup: QString lives in the global namespace.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

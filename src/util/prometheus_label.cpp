/*
 * Makes text valid UTF-8 on one line, then puts a backslash before each backslash and double
 * quote.
 */
#include "util/prometheus_label.h"

#include "util/text.h"

namespace rigview {

std::string prometheus_label(std::string_view text) {
  std::string out;
  for (const char c : printable_text(repair_utf8(text))) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace rigview

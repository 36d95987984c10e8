#pragma once
// A label value of the Prometheus text format: valid UTF-8 on one line, backslash and double quote
// escaped. Control characters (line breaks among them) become blanks.
#include <string>
#include <string_view>

namespace rigview {

std::string prometheus_label(std::string_view text);

}  // namespace rigview

#pragma once
// Outside text placed in an HTML page: the five characters HTML gives meaning to, escaped.
#include <string>
#include <string_view>

namespace rigview {

std::string html_escape(std::string_view text);

}  // namespace rigview

#pragma once
// Base64 (RFC 4648, with padding), for pictures embedded in a self-contained HTML page.
#include <string>
#include <string_view>

namespace rigview {

std::string base64(std::string_view bytes);

}  // namespace rigview

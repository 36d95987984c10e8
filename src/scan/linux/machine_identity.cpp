/*
 * Turns /etc/machine-id into an application-specific id. Both the machine id and the application
 * id are parsed as 128-bit values and combined with HMAC-SHA-256. The first 16 bytes of the digest
 * are kept, stamped with UUID version and variant bits, and printed as lower-case hex. If either
 * id fails to parse, the result is none.
 */
#include "scan/linux/machine_identity.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "util/hmac_sha256.h"

namespace rigview {
namespace {

using Id128 = std::array<std::uint8_t, 16>;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text must be exactly 32 hex digits, upper or lower case. Any extra character, such as a dash
// or a newline, gives none, and so does an id whose bytes are all zero.
std::optional<Id128> parse_id128(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Id128 id{};
  bool zero = true;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const int high = hex_digit(text[2 * i]);
    const int low = hex_digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Each byte comes from two digits, high digit first: "7f" gives 0x7f.
    id[i] = static_cast<std::uint8_t>(high << 4 | low);
    zero = zero && id[i] == 0;
  }
  if (zero) return std::nullopt;
  return id;
}

}  // namespace

std::optional<std::string> app_specific_id(std::string_view machine_id, std::string_view app_id) {
  const auto machine = parse_id128(machine_id);
  const auto app = parse_id128(app_id);
  if (!machine || !app) return std::nullopt;
  const Sha256Digest digest = hmac_sha256(*machine, *app);
  Id128 id;
  std::copy_n(digest.begin(), id.size(), id.begin());
  // Marked as a random (version 4, DCE variant) UUID, as systemd marks its application-specific ids.
  id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
  id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : id) {
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

std::optional<std::string> machine_identity(const SysRoot& root) {
  const auto text = root.text("/etc/machine-id");
  if (!text) return std::nullopt;
  return app_specific_id(*text);
}

}  // namespace rigview

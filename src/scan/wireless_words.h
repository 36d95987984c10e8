#pragma once
// The words that mark a wireless adapter. The collector keeps the network adapters whose description
// says one of them; the Linux provider adds "Wireless" to a Wi-Fi adapter's name that says none.
#include <array>
#include <string_view>

#include "util/text.h"

namespace rigview {

// In lower case; many adapter names lack "wireless".
inline constexpr std::array<std::string_view, 5> kWirelessWords = {"wireless", "wi-fi", "wifi", "wlan",
                                                                   "802.11"};

// `lower_description` is the description folded by to_lower.
inline bool says_wireless(std::string_view lower_description) {
  for (std::string_view word : kWirelessWords)
    if (contains(lower_description, word)) return true;
  return false;
}

}  // namespace rigview

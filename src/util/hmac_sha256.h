#pragma once
// HMAC-SHA256 (RFC 2104 over FIPS 180-4), from the system's crypto library.
#include <array>
#include <cstdint>
#include <span>

namespace rigview {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

}  // namespace rigview

/*
 * Computes HMAC-SHA256 in one call to the system crypto library and returns the 32-byte digest by
 * value.
 */
#include "util/hmac_sha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace rigview {

Sha256Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  Sha256Digest digest{};
  unsigned int length = 0;
  // The key length is narrowed to int for the library. A null return, or a length other than 32,
  // throws instead of returning a partly filled digest.
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(),
            digest.data(), &length) ||
      length != digest.size())
    throw std::runtime_error("HMAC-SHA256 failed in the crypto library");
  return digest;
}

}  // namespace rigview

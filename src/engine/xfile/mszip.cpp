// MSZIP: the compressed ".x" forms. After the header, a DWORD total size, then blocks of
// WORD uncompressed size, WORD compressed size (counting the "CK" signature), "CK", raw deflate data.
// Each block is inflated with the previous block's output as its dictionary.
#include <zlib.h>

#include <cstring>

#include "engine/xfile/tokens.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine::x {

std::vector<std::uint8_t> inflate_mszip(std::span<const std::uint8_t> body) {
  if (body.size() < 4) throw XFileError("compressed file too short");
  std::uint32_t total;
  std::memcpy(&total, body.data(), 4);
  if (total < 16) throw XFileError("compressed file announces no content");
  const std::size_t expected = total - 16;
  // Checked before anything is allocated: deflate inflates at most 1032 times, and no model needs more
  // than kMaxContent.
  if (expected > body.size() * 1032 + 32768) throw XFileError("compressed size out of proportion");
  if (expected > kMaxContent) throw XFileError("compressed content larger than 64 MiB");
  std::vector<std::uint8_t> out;
  out.reserve(expected);
  std::size_t pos = 4;
  std::size_t previous_start = 0;
  while (pos < body.size() && out.size() < expected) {
    if (body.size() - pos < 6) throw XFileError("truncated compressed block");
    const unsigned raw_size = body[pos] | (body[pos + 1] << 8);
    const unsigned packed_size = body[pos + 2] | (body[pos + 3] << 8);
    pos += 4;
    if (packed_size < 2 || packed_size > body.size() - pos || body[pos] != 'C' || body[pos + 1] != 'K')
      throw XFileError("bad compressed block header");
    if (raw_size > 32768 || out.size() + raw_size > expected) throw XFileError("bad compressed block size");
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) throw XFileError("cannot start inflating");
    const std::size_t block_start = out.size();
    if (block_start > 0) {
      const std::size_t dict_size = block_start - previous_start;
      inflateSetDictionary(&z, out.data() + previous_start, static_cast<uInt>(dict_size));
    }
    out.resize(block_start + raw_size);
    z.next_in = const_cast<Bytef*>(body.data() + pos + 2);
    z.avail_in = packed_size - 2;
    z.next_out = out.data() + block_start;
    z.avail_out = raw_size;
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t produced = raw_size - z.avail_out;
    inflateEnd(&z);
    if ((rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR) || produced != raw_size)
      throw XFileError("damaged compressed block");
    previous_start = block_start;
    pos += packed_size;
  }
  if (out.size() != expected) throw XFileError("compressed content shorter than announced");
  return out;
}

}  // namespace rigview::engine::x

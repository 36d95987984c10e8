// libFuzzer target: any bytes as a texture file, read through the path the model loader uses.
// Property: a decoded image has a pixel for each of its width times height.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A memory file: the reader is given a path, as for a texture beside a model.
  const int fd = memfd_create("texture", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  const auto image = rigview::engine::load_image("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  if (image && (image->width <= 0 || image->height <= 0 ||
                image->pixels.size() != static_cast<std::size_t>(image->width) * image->height))
    std::abort();
  return 0;
}

#include "app/data_cache.h"

#include <fcntl.h>
#include <unistd.h>

namespace rigview::app {

const std::vector<std::string> kCacheFiles = {
    "report",      "sen_1394",     "sen_baseboard",     "sen_battery",  "sen_bios",
    "sen_cd",      "sen_cpu",      "sen_diskdrive",     "sen_ethernet", "sen_fan",
    "sen_floppy",  "sen_heat",     "sen_infrared",      "sen_key",      "sen_mb",
    "sen_memcard", "sen_os",       "sen_parallel",      "sen_pbattery", "sen_pci",
    "sen_pcmcia",  "sen_pointing", "sen_refrigeration", "sen_scsi",     "sen_serial",
    "sen_sound",   "sen_sysmem",   "sen_tape",          "sen_temp",     "sen_usb",
    "sen_video",   "sen_wireless", "settings",
};

namespace {

bool plain_folder_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

int clean_node_cache(const std::filesystem::path& program_folder, const std::vector<std::string>& nodes,
                     const std::function<void()>& yield) {
  int deleted = 0;
  for (const std::string& file : kCacheFiles) {
    for (const std::string& node : nodes) {
      if (!plain_folder_name(node)) continue;
      // O_NOFOLLOW: a node folder that is a symbolic link is refused, so no file outside the program
      // folder is deleted; unlinkat in the folder opened keeps a link swapped in meanwhile out too.
      const int dir =
          ::open((program_folder / node).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (dir < 0) continue;
      if (::unlinkat(dir, file.c_str(), 0) == 0) ++deleted;
      ::close(dir);
    }
    if (yield) yield();
  }
  return deleted;
}

}  // namespace rigview::app

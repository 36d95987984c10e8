#include "engine/media_dir.h"

namespace rigview::engine {

std::string EnsureTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  return path + "/";
}

std::string ReadSamplesPath() {
  return {};
}

std::string LocateMediaFolder(const std::string& probe, bool flag,
                              const std::filesystem::path& executable_folder) {
  // Never the current folder: model files planted there would be drawn into every picture and export.
  std::error_code ec;
  if (!executable_folder.empty()) {
    for (const auto& candidate :
         {executable_folder / "media", executable_folder / ".." / "share" / "rigview" / "media"})
      if (std::filesystem::exists(candidate / probe, ec))
        return EnsureTrailingBackslash(candidate.lexically_normal().string());
  }
  return EnsureTrailingBackslash(ReadSamplesPath()) + (flag ? "media/" : "vbsamples/media/");
}

}  // namespace rigview::engine

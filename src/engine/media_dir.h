#pragma once
// MediaDir: where the model files are loaded from.
#include <filesystem>
#include <string>

namespace rigview::engine {

// The first folder holding the probe file: the executable's media/ folder (a build tree), then its
// ../share/rigview/media/ (an installed program); never the current folder. Otherwise the samples path (empty
// on Linux) with "/", followed by "media/" when `flag` is true or "vbsamples/media/" when it is false. Always
// ends in one "/".
std::string LocateMediaFolder(const std::string& probe, bool flag,
                              const std::filesystem::path& executable_folder = {});
// Appends "/" unless the path already ends in one; "" becomes "/".
std::string EnsureTrailingBackslash(const std::string& path);
// No registry here: always "".
std::string ReadSamplesPath();

}  // namespace rigview::engine

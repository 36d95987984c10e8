#pragma once
#include <filesystem>

#include "model_data.h"

namespace rigview::modelgen {

// Writes the procedural textures the model data names and its text labels; false on error.
bool write_textures(const std::filesystem::path& folder, const ModelData& data);

}  // namespace rigview::modelgen

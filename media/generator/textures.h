#pragma once
#include <filesystem>

namespace rigview::modelgen {

// Writes the procedural textures the model data names (board.png, label.png, grille.png); false on error.
bool write_textures(const std::filesystem::path& folder);

}  // namespace rigview::modelgen

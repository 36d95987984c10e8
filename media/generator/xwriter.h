#pragma once
// Turns the model data into ".x" text files: one frame per frame line, holding one mesh made of the
// part's primitives, with normals, texture coordinates and one subset per material.
#include <string>

#include "model_data.h"

namespace rigview::modelgen {

std::string write_x_file(const FileDef& file, const ModelData& data);

}  // namespace rigview::modelgen

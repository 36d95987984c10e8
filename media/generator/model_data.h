#pragma once
// The parts of the virtual PC as data: materials, part shapes built from primitives, and the model
// files with their named frames. Read from a plain text file a person can edit.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rigview::modelgen {

struct MaterialDef {
  float r = 0.5f, g = 0.5f, b = 0.5f, a = 1;
  float power = 10;
  float er = 0, eg = 0, eb = 0;  // emissive
  std::string texture;           // file name beside the models, or empty
};

// box: centre and full size; cyl: centre, radius, length along an axis; all in the part's own units.
struct Primitive {
  enum Kind { Box, Cylinder } kind = Box;
  std::string material;
  float cx = 0, cy = 0, cz = 0;
  float sx = 1, sy = 1, sz = 1;  // box size; for a cylinder sx = radius, sy = length
  char axis = 'y';
  int segments = 16;
};

struct PartDef {
  std::vector<Primitive> primitives;
};

// A frame of a model file: its name, the part it holds, and where the part sits in the file.
struct FrameDef {
  std::string name;
  std::string part;
  float x = 0, y = 0, z = 0;
  char rot_axis = 0;  // 0: no rotation
  float rot_degrees = 0;
};

struct FileDef {
  std::string name;
  std::vector<FrameDef> frames;
};

struct ModelData {
  std::map<std::string, MaterialDef> materials;
  std::map<std::string, PartDef> parts;
  std::vector<FileDef> files;
};

class ModelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ModelDataError naming the line of a mistake.
ModelData parse_model_data(const std::string& text);

}  // namespace rigview::modelgen

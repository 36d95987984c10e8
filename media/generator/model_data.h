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
  // Texture repeats per model unit on every face; 0 stretches the texture once over each face.
  float tile = 0;
};

// box / bbox: centre and full size (bbox with its edges bevelled by `bevel`); cyl: centre, radius,
// length along an axis; lathe: a profile of (radius, height) pairs turned about an axis through the
// centre. All in the part's own units; `rot` turns the primitive about its own centre, `scale` stretches
// it (before the turn).
struct Primitive {
  enum Kind { Box, Cylinder, Lathe } kind = Box;
  std::string material;
  float cx = 0, cy = 0, cz = 0;
  float sx = 1, sy = 1, sz = 1;  // box size; for a cylinder sx = radius, sy = length
  float bevel = 0;
  char axis = 'y';
  int segments = 16;
  std::vector<std::pair<float, float>> profile;  // lathe: (radius, height) from one end to the other
  char rot_axis = 0;
  float rot_degrees = 0;
  float scale[3] = {1, 1, 1};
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

// A texture drawn with text: a plain plate with lines of text, for drive, memory and chip labels.
struct LabelDef {
  std::string file;
  int width = 128, height = 64;
  float bg[3] = {0.9f, 0.9f, 0.9f};
  float ink[3] = {0.1f, 0.1f, 0.1f};
  std::vector<std::string> lines;
};

struct ModelData {
  std::map<std::string, MaterialDef> materials;
  std::map<std::string, PartDef> parts;
  std::vector<FileDef> files;
  std::vector<LabelDef> labels;
};

class ModelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ModelDataError naming the line of a mistake.
ModelData parse_model_data(const std::string& text);

}  // namespace rigview::modelgen

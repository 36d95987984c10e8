#include "model_data.h"

#include <sstream>

namespace rigview::modelgen {
namespace {

float number(std::istringstream& in, int line, const char* what) {
  float v;
  if (!(in >> v)) throw ModelDataError("line " + std::to_string(line) + ": expected " + what);
  return v;
}

}  // namespace

// Format, one statement a line ('#' starts a comment):
//   material NAME r g b a [power P] [emissive r g b] [texture FILE]
//   part NAME                       then primitive lines, then "end"
//     box MATERIAL cx cy cz sx sy sz
//     cyl MATERIAL cx cy cz radius length x|y|z [segments]
//   file NAME.x                     then frame lines, then "end"
//     frame FRAMENAME PART x y z [rot x|y|z DEGREES]
ModelData parse_model_data(const std::string& text) {
  ModelData data;
  std::istringstream lines(text);
  std::string raw;
  int line = 0;
  PartDef* part = nullptr;
  FileDef* file = nullptr;
  while (std::getline(lines, raw)) {
    ++line;
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word)) continue;
    auto fail = [&](const std::string& why) {
      throw ModelDataError("line " + std::to_string(line) + ": " + why);
    };
    if (word == "material") {
      std::string name;
      in >> name;
      MaterialDef m;
      m.r = number(in, line, "red");
      m.g = number(in, line, "green");
      m.b = number(in, line, "blue");
      m.a = number(in, line, "alpha");
      std::string key;
      while (in >> key) {
        if (key == "power")
          m.power = number(in, line, "power");
        else if (key == "emissive") {
          m.er = number(in, line, "emissive red");
          m.eg = number(in, line, "emissive green");
          m.eb = number(in, line, "emissive blue");
        } else if (key == "texture") {
          in >> m.texture;
        } else {
          fail("unknown material key '" + key + "'");
        }
      }
      data.materials[name] = m;
    } else if (word == "part") {
      std::string name;
      if (!(in >> name)) fail("part needs a name");
      part = &data.parts[name];
      file = nullptr;
    } else if (word == "file") {
      std::string name;
      if (!(in >> name)) fail("file needs a name");
      data.files.push_back({name, {}});
      file = &data.files.back();
      part = nullptr;
    } else if (word == "end") {
      part = nullptr;
      file = nullptr;
    } else if (word == "box" || word == "cyl") {
      if (!part) fail(word + " outside a part");
      Primitive p;
      p.kind = word == "box" ? Primitive::Box : Primitive::Cylinder;
      in >> p.material;
      if (!data.materials.count(p.material)) fail("unknown material '" + p.material + "'");
      p.cx = number(in, line, "x");
      p.cy = number(in, line, "y");
      p.cz = number(in, line, "z");
      if (p.kind == Primitive::Box) {
        p.sx = number(in, line, "width");
        p.sy = number(in, line, "height");
        p.sz = number(in, line, "depth");
      } else {
        p.sx = number(in, line, "radius");
        p.sy = number(in, line, "length");
        std::string axis;
        in >> axis;
        if (axis != "x" && axis != "y" && axis != "z") fail("axis must be x, y or z");
        p.axis = axis[0];
        int segments;
        if (in >> segments) p.segments = std::max(3, std::min(segments, 64));
      }
      part->primitives.push_back(p);
    } else if (word == "frame") {
      if (!file) fail("frame outside a file");
      FrameDef f;
      in >> f.name >> f.part;
      if (!data.parts.count(f.part)) fail("unknown part '" + f.part + "'");
      f.x = number(in, line, "x");
      f.y = number(in, line, "y");
      f.z = number(in, line, "z");
      std::string rot;
      if (in >> rot) {
        if (rot != "rot") fail("expected rot");
        std::string axis;
        in >> axis;
        if (axis != "x" && axis != "y" && axis != "z") fail("rotation axis must be x, y or z");
        f.rot_axis = axis[0];
        f.rot_degrees = number(in, line, "degrees");
      }
      file->frames.push_back(f);
    } else {
      fail("unknown statement '" + word + "'");
    }
  }
  return data;
}

}  // namespace rigview::modelgen

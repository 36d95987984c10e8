#include "model_data.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace rigview::modelgen {
namespace {

float number(std::istringstream& in, int line, const char* what) {
  float v;
  if (!(in >> v)) throw ModelDataError("line " + std::to_string(line) + ": expected " + what);
  return v;
}

struct Repeat {
  int count;
  float dx, dy, dz;
};

}  // namespace

// Format, one statement a line ('#' starts a comment):
//   material NAME r g b a [power P] [emissive r g b] [texture FILE] [tile REPEATS_PER_UNIT]
//   label FILE.png W H bg r g b ink r g b     then "text LINE" lines, then "end"
//   part NAME                       then primitive lines, then "end"
//     box MATERIAL cx cy cz sx sy sz [options]
//     bbox MATERIAL cx cy cz sx sy sz BEVEL [options]
//     cyl MATERIAL cx cy cz radius length x|y|z [segments] [options]
//     lathe MATERIAL cx cy cz x|y|z segments r0 h0 r1 h1 ... [options]
//     options: rot x|y|z DEGREES, scale sx sy sz
//     rep N dx dy dz                the next primitive (or use) N times, each step moved by (dx, dy, dz);
//                                   two rep lines in a row make a grid
//     use PART dx dy dz             another part's primitives, moved
//   place dx dy dz                  moves the frames of every file after it (the model about its turning
//                                   centre, which is the origin)
//   file NAME.x                     then frame lines, then "end"
//     frame FRAMENAME PART x y z [rot x|y|z DEGREES]
ModelData parse_model_data(const std::string& text) {
  ModelData data;
  std::istringstream lines(text);
  std::string raw;
  int line = 0;
  PartDef* part = nullptr;
  FileDef* file = nullptr;
  LabelDef* label = nullptr;
  std::vector<Repeat> repeats;
  float place[3] = {0, 0, 0};
  auto axis_of = [&](std::istringstream& in, const char* what) {
    std::string axis;
    in >> axis;
    if (axis != "x" && axis != "y" && axis != "z")
      throw ModelDataError("line " + std::to_string(line) + ": " + what + " must be x, y or z");
    return axis[0];
  };
  // Adds `p` once per cell of the pending repeats.
  auto emit = [&](const std::vector<Primitive>& ps, float ox, float oy, float oz) {
    std::vector<std::array<float, 3>> offsets{{ox, oy, oz}};
    for (const Repeat& r : repeats) {
      std::vector<std::array<float, 3>> grown;
      for (const auto& o : offsets)
        for (int i = 0; i < r.count; ++i)
          grown.push_back({o[0] + r.dx * static_cast<float>(i), o[1] + r.dy * static_cast<float>(i),
                           o[2] + r.dz * static_cast<float>(i)});
      offsets = grown;
    }
    repeats.clear();
    for (const auto& o : offsets)
      for (Primitive p : ps) {
        p.cx += o[0], p.cy += o[1], p.cz += o[2];
        part->primitives.push_back(p);
      }
  };
  while (std::getline(lines, raw)) {
    ++line;
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word)) continue;
    auto fail = [&](const std::string& why) {
      throw ModelDataError("line " + std::to_string(line) + ": " + why);
    };
    if (label && word != "text" && word != "end") fail("a label holds only text lines");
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
        } else if (key == "tile") {
          m.tile = number(in, line, "repeats per unit");
        } else {
          fail("unknown material key '" + key + "'");
        }
      }
      data.materials[name] = m;
    } else if (word == "label") {
      LabelDef l;
      in >> l.file;
      l.width = static_cast<int>(number(in, line, "width"));
      l.height = static_cast<int>(number(in, line, "height"));
      std::string key;
      while (in >> key) {
        float* dst = key == "bg" ? l.bg : key == "ink" ? l.ink : nullptr;
        if (!dst) fail("unknown label key '" + key + "'");
        for (int i = 0; i < 3; ++i) dst[i] = number(in, line, "colour");
      }
      if (l.width < 8 || l.height < 8 || l.width > 1024 || l.height > 1024) fail("label size out of range");
      data.labels.push_back(l);
      label = &data.labels.back();
    } else if (word == "text") {
      if (!label) fail("text outside a label");
      std::string rest;
      std::getline(in, rest);
      const auto start = rest.find_first_not_of(' ');
      label->lines.push_back(start == std::string::npos ? "" : rest.substr(start));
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
      if (!repeats.empty()) fail("rep without a primitive after it");
      part = nullptr;
      file = nullptr;
      label = nullptr;
    } else if (word == "rep") {
      if (!part) fail("rep outside a part");
      Repeat r;
      r.count = static_cast<int>(number(in, line, "count"));
      r.dx = number(in, line, "x step");
      r.dy = number(in, line, "y step");
      r.dz = number(in, line, "z step");
      if (r.count < 1 || r.count > 200) fail("rep count out of range");
      repeats.push_back(r);
    } else if (word == "use") {
      if (!part) fail("use outside a part");
      std::string name;
      in >> name;
      const auto it = data.parts.find(name);
      if (it == data.parts.end() || &it->second == part) fail("unknown part '" + name + "'");
      const float x = number(in, line, "x"), y = number(in, line, "y"), z = number(in, line, "z");
      emit(it->second.primitives, x, y, z);
    } else if (word == "box" || word == "bbox" || word == "cyl" || word == "lathe") {
      if (!part) fail(word + " outside a part");
      Primitive p;
      p.kind = word == "cyl" ? Primitive::Cylinder : word == "lathe" ? Primitive::Lathe : Primitive::Box;
      in >> p.material;
      if (!data.materials.count(p.material)) fail("unknown material '" + p.material + "'");
      p.cx = number(in, line, "x");
      p.cy = number(in, line, "y");
      p.cz = number(in, line, "z");
      if (p.kind == Primitive::Box) {
        p.sx = number(in, line, "width");
        p.sy = number(in, line, "height");
        p.sz = number(in, line, "depth");
        if (word == "bbox") {
          p.bevel = number(in, line, "bevel");
          if (p.bevel * 2 >= std::min({p.sx, p.sy, p.sz})) fail("bevel too large for the box");
        }
      } else if (p.kind == Primitive::Cylinder) {
        p.sx = number(in, line, "radius");
        p.sy = number(in, line, "length");
        p.axis = axis_of(in, "axis");
      } else {
        p.axis = axis_of(in, "axis");
        p.segments = static_cast<int>(number(in, line, "segments"));
      }
      // Then: segments (cylinder), profile pairs (lathe), options.
      std::string tok;
      while (in >> tok) {
        if (tok == "rot") {
          p.rot_axis = axis_of(in, "rotation axis");
          p.rot_degrees = number(in, line, "degrees");
        } else if (tok == "scale") {
          for (float& s : p.scale) s = number(in, line, "scale");
        } else {
          float v;
          try {
            std::size_t used = 0;
            v = std::stof(tok, &used);
            if (used != tok.size()) throw std::invalid_argument(tok);
          } catch (const std::exception&) {
            fail("unexpected '" + tok + "'");
          }
          if (p.kind == Primitive::Cylinder) {
            p.segments = static_cast<int>(v);
          } else if (p.kind == Primitive::Lathe) {
            p.profile.push_back({v, number(in, line, "profile height")});
          } else {
            fail("unexpected '" + tok + "'");
          }
        }
      }
      p.segments = std::max(3, std::min(p.segments, 64));
      if (p.kind == Primitive::Lathe && p.profile.size() < 2) fail("a lathe needs two profile points");
      emit({p}, 0, 0, 0);
    } else if (word == "place") {
      if (part || file || label) fail("place inside a block");
      place[0] = number(in, line, "x");
      place[1] = number(in, line, "y");
      place[2] = number(in, line, "z");
    } else if (word == "frame") {
      if (!file) fail("frame outside a file");
      FrameDef f;
      in >> f.name >> f.part;
      if (!data.parts.count(f.part)) fail("unknown part '" + f.part + "'");
      f.x = number(in, line, "x") + place[0];
      f.y = number(in, line, "y") + place[1];
      f.z = number(in, line, "z") + place[2];
      std::string rot;
      if (in >> rot) {
        if (rot != "rot") fail("expected rot");
        f.rot_axis = axis_of(in, "rotation axis");
        f.rot_degrees = number(in, line, "degrees");
      }
      file->frames.push_back(f);
    } else {
      fail("unknown statement '" + word + "'");
    }
  }
  if (label) throw ModelDataError("label " + label->file + " has no end");
  return data;
}

}  // namespace rigview::modelgen

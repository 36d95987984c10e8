#pragma once
// The generated model's triangles in model space, every slot placed as the assembly places it, with
// the slot, the nearest named frame and the material of each: the input of the geometry checks.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame.h"
#include "engine/math/math.h"
#include "engine/mesh.h"
#include "model/slot_table.h"
#include "recording_device.h"

namespace rigview::test {

using engine::cross;
using engine::dot;
using engine::Vec3;

struct ModelTri {
  Vec3 p[3];
  Vec3 n;  // unit normal
  int slot;
  bool wall;     // part of the case's walls: floor tray, side walls, front frame, back panel
  int material;  // index into the distinct (material, texture) pairs
  int look;      // index into the distinct (diffuse colour, texture) pairs: what the eye tells apart
  int frame;     // index into the frame labels: "file.x/frame name" of the nearest named frame
};

struct ModelTriangles {
  std::vector<std::string> slots;
  std::vector<std::string> frames;
  std::vector<ModelTri> tris;

  ModelTriangles() {
    const std::filesystem::path media = RIGVIEW_MEDIA_DIR;
    RecordingDevice dev;
    for (const SlotRow& row : kSlotTable) {
      auto root = engine::NewChildFrame(nullptr);
      auto frame = engine::NewChildFrame(root.get());
      frame->SetPosition({row.position.x, row.position.y, row.position.z});
      std::vector<std::pair<engine::FramePtr, std::string_view>> files;
      for (auto file : mesh_files(row)) {
        auto holder = engine::NewChildFrame(frame.get());
        holder->InitFromFile(dev, media / std::string(file));
        files.emplace_back(holder, file);
      }
      root->UpdateFrames();
      const int slot = static_cast<int>(slots.size());
      slots.emplace_back(row.name);
      for (const auto& [holder, file] : files) {
        const bool wall = file == "vm1.x" || file == "vm8.x" || file == "vm10.x";
        collect(*holder, slot, wall, std::string(file) + "/-");
      }
    }
  }

  int slot_index(std::string_view name) const {
    return static_cast<int>(std::find(slots.begin(), slots.end(), name) - slots.begin());
  }

 private:
  std::vector<std::pair<engine::Material, std::string>> materials_;
  std::vector<std::pair<engine::ColorValue, std::string>> looks_;

  template <class T>
  static int index_of(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) it = list.insert(list.end(), value);
    return static_cast<int>(it - list.begin());
  }

  void collect(const engine::CD3DFrame& f, int slot, bool wall, std::string label) {
    if (!f.ObjectName.empty()) label = label.substr(0, label.find('/') + 1) + f.ObjectName;
    const int frame = index_of(frames, label);
    for (const auto& mesh : f.meshes()) {
      if (!mesh->mesh) continue;
      const auto& g = *mesh->mesh;
      for (std::size_t i = 0; i < g.triangles.size(); ++i) {
        ModelTri t;
        for (int k = 0; k < 3; ++k) t.p[k] = f.TransformCoord(g.vertices[g.triangles[i][k]].position);
        const Vec3 c = cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        const float len = std::sqrt(dot(c, c));
        if (len < 1e-9f) continue;
        t.n = {c.x / len, c.y / len, c.z / len};
        const auto attr = static_cast<int>(g.attributes[i]);
        const engine::Material m = mesh->GetMaterial(attr);
        const std::string texture = mesh->GetTextureName(attr);
        t.material = index_of(materials_, {m, texture});
        t.look = index_of(looks_, {m.diffuse, texture});
        t.slot = slot;
        t.wall = wall;
        t.frame = frame;
        tris.push_back(t);
      }
    }
    for (const auto& child : f.children()) collect(*child, slot, wall, label);
  }
};

}  // namespace rigview::test

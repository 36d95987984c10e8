#pragma once
// CD3DPick: what lies under a pixel of the view. One hit record per mesh hit, with its frame and mesh.
#include <cstdint>
#include <vector>

#include "engine/device.h"
#include "engine/frame.h"

namespace rigview::engine {

class CD3DPick {
 public:
  struct Record {
    std::int32_t hit = 0;
    std::uint32_t face = 0;
    float u = 0, v = 0, dist = 0;
  };

  int GetCount() const { return static_cast<int>(records_.size()); }
  // False for an invalid index.
  bool GetRecord(int i, float& u, float& v, float& dist, std::uint32_t& face) const;
  CD3DFrame* GetFrame(int i) const;
  CD3DMesh* GetMesh(int i) const;
  int FindNearest() const;
  void Destroy();
  // True when some enabled frame of the subtree holds a mesh; the hits are read from the count.
  bool ViewportPick(Device& dev, CD3DFrame& frame, float x, float y);
  bool ViewportPickEx(CD3DFrame& frame, const Viewport& viewport, const Matrix& proj, const Matrix& view,
                      const Matrix& world, float x, float y);

 private:
  std::vector<Record> records_;
  std::vector<CD3DFrame*> frames_;
  std::vector<CD3DMesh*> meshes_;
};

}  // namespace rigview::engine

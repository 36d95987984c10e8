#pragma once
// CD3DAnimation: key-frame animation from ".x" animation sets, posing frames bound by name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/math/types.h"

namespace rigview::engine {

class CD3DFrame;
namespace x {
struct XObject;
}

class CD3DAnimation {
 public:
  std::string ObjectName;

  struct RotateKey {
    std::int32_t time;
    Quaternion quat;
  };
  struct VectorKey {
    std::int32_t time;
    std::int32_t count;
    Vec3 value;
  };
  struct MatrixKey {
    std::int32_t time;
    std::int32_t count;
    Matrix value;
  };

  std::shared_ptr<CD3DAnimation> GetChild(int i) const;
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  void AddChild(std::shared_ptr<CD3DAnimation> child);
  void SetFrame(CD3DFrame* frame);
  CD3DFrame* GetFrame() const { return frame_; }
  const std::string& GetFrameName() const { return frame_name_; }
  void SetTime(float t);
  void AddRotateKey(std::int32_t time, Quaternion q) { rotations_.push_back({time, q}); }
  void AddScaleKey(std::int32_t time, Vec3 v) { scales_.push_back({time, 3, v}); }
  void AddPositionKey(std::int32_t time, Vec3 v) { positions_.push_back({time, 3, v}); }

  const std::vector<RotateKey>& rotation_keys() const { return rotations_; }
  const std::vector<VectorKey>& scale_keys() const { return scales_; }
  const std::vector<VectorKey>& position_keys() const { return positions_; }
  const std::vector<MatrixKey>& matrix_keys() const { return matrices_; }

  // An AnimationSet object: its animations become this object's children, bound in `root`'s tree.
  void LoadAnimationSet(Device& dev, const x::XObject& set, CD3DFrame& root, TextureCache* textures);
  // One Animation object: its frame reference, frames, options and keys.
  void LoadAnimation(Device& dev, const x::XObject& animation, CD3DFrame& root, TextureCache* textures);

 private:
  void read_keys(const x::XObject& key_object);

  std::string frame_name_;
  CD3DFrame* frame_ = nullptr;  // frames outlive the animations that pose them
  std::vector<std::shared_ptr<CD3DAnimation>> children_;
  std::vector<RotateKey> rotations_;
  std::vector<VectorKey> scales_, positions_;
  std::vector<MatrixKey> matrices_;
  std::size_t last_matrix_key_ = 0;
};

}  // namespace rigview::engine

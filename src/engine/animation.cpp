/*
 * Plays keyed position, scale and rotation tracks on one frame and passes the time to its child
 * animations. LoadAnimationSet makes one child per Animation object. LoadAnimation binds the frame
 * named by a reference, loads inline frames under the root and reads AnimationKey objects through
 * read_keys. SetTime drives the children first; then, if a frame is bound, it interpolates each
 * track at the wrapped time and sets the frame's matrix to scale, then rotation, then translation.
 * Matrix keys are read and stored, but SetTime does not play them.
 */
#include "engine/animation.h"

#include <cmath>

#include "engine/frame.h"
#include "engine/math/math.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine {
namespace {

// Each time children_ fills up, its capacity grows by ten.
constexpr std::size_t kChildStep = 10;

// Key types of AnimationKey.
enum : std::uint32_t { kRotation = 0, kScale = 1, kPosition = 2, kMatrixDocumented = 3, kMatrix = 4 };

// The time within the keys' span: past the last key time T, t wraps by whole multiples of T.
float wrapped(float t, std::int32_t last) {
  // Times at or below the last key time, negative ones included, pass through unchanged. With a
  // last time of 100 and t = 250, the rounded 250 / 100 floors to 2, giving 50.
  if (last <= 0 || t <= static_cast<float>(last)) return t;
  const double q = std::floor(std::nearbyint(t) / static_cast<double>(last));
  return t - static_cast<float>(last * q);
}

// The first key later than t, the key before it, and how far t is between them.
template <typename Key>
bool bracket(const std::vector<Key>& keys, float t, std::size_t& p, std::size_t& k, float& f) {
  // Linear search for the first key strictly later than t. When there is none, the track is not
  // applied. Before the first key, p and k are both 0, span is 0 and f is 1, so the first key's
  // value is used. With keys at 0, 10 and 20 and t = 15, this gives k = 2, p = 1 and f = 0.5.
  for (k = 0; k < keys.size(); ++k)
    if (static_cast<float>(keys[k].time) > t) break;
  if (k == keys.size()) return false;
  p = k == 0 ? 0 : k - 1;
  const float span = static_cast<float>(keys[k].time - keys[p].time);
  f = span == 0 ? 1.0f : (t - static_cast<float>(keys[p].time)) / span;
  return true;
}

}  // namespace

std::shared_ptr<CD3DAnimation> CD3DAnimation::GetChild(int i) const {
  // Out of range, negative included, gives nullptr.
  return i >= 0 && i < static_cast<int>(children_.size()) ? children_[i] : nullptr;
}

void CD3DAnimation::AddChild(std::shared_ptr<CD3DAnimation> child) {
  // Null children are dropped, so children_ never holds a null and SetTime can call through each
  // one.
  if (!child) return;
  if (children_.size() == children_.capacity()) children_.reserve(children_.capacity() + kChildStep);
  children_.push_back(std::move(child));
}

void CD3DAnimation::SetFrame(CD3DFrame* frame) {
  frame_ = frame;
  // A null frame leaves the previous frame_name_ in place.
  if (frame) frame_name_ = frame->ObjectName;
}

void CD3DAnimation::SetTime(float t) {
  // Children run even when this animation has no frame of its own, as a set does.
  for (const auto& c : children_) c->SetTime(t);
  if (!frame_) return;
  // A missing track leaves its identity value: unit scale, zero offset and a default quaternion.
  Vec3 scale{1, 1, 1}, position{0, 0, 0};
  Quaternion rotation;
  std::size_t p = 0, k = 0;
  float f = 0;
  if (!positions_.empty() && bracket(positions_, wrapped(t, positions_.back().time), p, k, f))
    position = positions_[p].value + (positions_[k].value - positions_[p].value) * f;
  if (!scales_.empty() && bracket(scales_, wrapped(t, scales_.back().time), p, k, f))
    scale = scales_[p].value + (scales_[k].value - scales_[p].value) * f;
  if (!rotations_.empty() && bracket(rotations_, wrapped(t, rotations_.back().time), p, k, f))
    rotation = slerp(rotations_[p].quat, rotations_[k].quat, f);
  frame_->SetMatrix(scaling(scale.x, scale.y, scale.z) * rotation_quaternion(rotation) *
                    translation(position.x, position.y, position.z));
}

void CD3DAnimation::read_keys(const x::XObject& key_object) {
  x::ValueCursor c(key_object);
  // The layout is the key type, the key count, then for each key a time, a value count and that
  // key's values.
  const std::uint32_t type = c.next_dword();
  const std::uint32_t n = c.next_dword();
  // Refuses a key count larger than the values left before any key is read, so a huge count fails
  // at once.
  if (n > c.remaining()) throw x::XFileError("more keys than values");
  for (std::uint32_t i = 0; i < n; ++i) {
    const auto time = static_cast<std::int32_t>(c.next_dword());
    const auto count = static_cast<std::int32_t>(c.next_dword());
    // Rotation keys drop the per-key count; scale, position and matrix keys keep it.
    if (type == kRotation) {
      const float w = c.next_float(), qx = c.next_float(), qy = c.next_float(), qz = c.next_float();
      rotations_.push_back({time, {qx, qy, qz, -w}});  // stored as (x, y, z, -w)
    } else if (type == kScale || type == kPosition) {
      const Vec3 v{c.next_float(), c.next_float(), c.next_float()};
      (type == kScale ? scales_ : positions_).push_back({time, count, v});
    } else if (type == kMatrix || type == kMatrixDocumented) {
      Matrix m;
      for (auto& row : m.m)
        for (float& v : row) v = c.next_float();
      matrices_.push_back({time, count, m});
    } else {
      // The type is the same for every key, so this return happens before any value is read and
      // leaves the tracks untouched.
      return;  // a key type the engine does not play
    }
  }
}

void CD3DAnimation::LoadAnimation(Device& dev, const x::XObject& animation, CD3DFrame& root,
                                  TextureCache* textures) {
  ObjectName = animation.name;
  for (const auto& child : animation.children) {
    // A reference that resolves to something other than a frame is skipped. Otherwise the frame is
    // looked up by name under root; if the name finds no frame, frame_ becomes null and SetTime
    // drives only the children.
    if (child.is_reference) {
      if (child.object && !child.object->is("Frame")) continue;
      frame_name_ = child.reference;
      const FoundObject found = root.FindChildObject(frame_name_);
      frame_ = std::holds_alternative<CD3DFrame*>(found) ? std::get<CD3DFrame*>(found) : nullptr;
      continue;
    }
    const x::XObject* o = child.object;
    // An inline Frame is loaded into root, not bound to this animation.
    if (o->is("Frame"))
      CD3DFrame::LoadFrame(dev, *o, root, textures);
    else if (o->is("AnimationKey"))
      read_keys(*o);
  }
}

void CD3DAnimation::LoadAnimationSet(Device& dev, const x::XObject& set, CD3DFrame& root,
                                     TextureCache* textures) {
  ObjectName = set.name;
  for (const auto& child : set.children) {
    // Children that are not Animation objects, references to them included, are skipped.
    if (!child.object || !child.object->is("Animation")) continue;
    auto animation = std::make_shared<CD3DAnimation>();
    try {
      animation->LoadAnimation(dev, *child.object, root, textures);
    } catch (const x::XFileError&) {
      // this animation's remaining keys are dropped; the next child is read
    }
    // An animation whose reading threw is still added, keeping whatever frame and keys it read
    // before the error.
    AddChild(animation);
  }
}

}  // namespace rigview::engine

/*
 * Records where a press began, marks it as a drag once the pointer strays beyond kClickReach, and
 * on release runs a last move check. Press (0,0), release (3,3): hypot 4.24 > 4, so it is a drag.
 */
#include "virtual_pc/pointer_gesture.h"

#include <cmath>

namespace rigview {

void PointerGesture::press(float x, float y) {
  x0_ = x;
  y0_ = y;
  pressed_ = true;
  dragged_ = false;
}

bool PointerGesture::move(float x, float y) {
  if (!pressed_) return false;
  if (!dragged_ && std::hypot(x - x0_, y - y0_) > kClickReach) dragged_ = true;
  return dragged_;
}

bool PointerGesture::release(float x, float y) {
  if (!pressed_) return false;
  const bool click = !move(x, y);
  pressed_ = false;
  return click;
}

}  // namespace rigview

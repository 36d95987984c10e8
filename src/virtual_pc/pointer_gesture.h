#pragma once
// Tells a click from a drag on the 3D view: a press released within a few pixels of where it began, the
// pointer never having strayed farther, is a click (it names a part); anything else is a drag (it turns
// or pans the model and names nothing).

namespace rigview {

class PointerGesture {
 public:
  static constexpr float kClickReach = 4;  // pixels a hand may slip during a click

  void press(float x, float y);
  // True once the pointer has left the click's reach since the press: a drag from then on.
  bool move(float x, float y);
  // Ends the press; true when it was a click.
  bool release(float x, float y);
  bool pressed() const { return pressed_; }
  float press_x() const { return x0_; }
  float press_y() const { return y0_; }

 private:
  float x0_ = 0, y0_ = 0;
  bool pressed_ = false, dragged_ = false;
};

}  // namespace rigview

#pragma once
// Window geometry is designed in twips (1/1440 inch); on screen it is pixels at the display's dpi.
#include <QRect>
#include <cmath>

namespace rigview::app {

inline int twips(int value, double dpi) {
  return static_cast<int>(std::lround(value * dpi / 1440.0));
}
inline QRect twips_rect(int left, int top, int width, int height, double dpi) {
  return {twips(left, dpi), twips(top, dpi), twips(width, dpi), twips(height, dpi)};
}

}  // namespace rigview::app

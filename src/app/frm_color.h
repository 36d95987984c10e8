#pragma once
// FrmColor: the background colour dialog. A hue spectrum to pick from, a lightness bar, swatches for the
// colour under the pointer and the picked one, and the picked colour's components.
#include <QDialog>
#include <QImage>

#include "app/spectrum.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace rigview::app {

class Spectrum;

class FrmColor : public QDialog {
 public:
  FrmColor(QWidget* parent, double dpi);

  // Opens on this colour (0x00RRGGBB): swatch, components and code show it, so "OK" without a pick
  // keeps it.
  void start_from(std::uint32_t colour);
  // The background colour (0x00RRGGBB) the last "OK" chose: the code read as hexadecimal.
  std::uint32_t chosen() const { return chosen_; }

  // Picks the spectrum's pixel at (x, y), as a left-button press there does.
  void pick(QPoint pixel);
  void set_lightness(int value);

  Spectrum* Colors() const { return Colors_; }
  QString code() const;
  QString component_label(int channel) const;
  Rgb picked() const { return picked_; }
  QColor pointer_swatch() const;
  QColor picked_swatch() const;

 private:
  void updateshape();
  void hover(QPoint pixel);

  Spectrum* Colors_;      // the hue spectrum to pick from
  QLabel* Picture1_;      // the swatch of the picked colour
  QLabel* Picture2_;      // the swatch of the colour under the pointer
  QLabel* Label2_[3];     // the picked colour's red, green and blue
  QLabel* Label3_;        // the lightness value over the bar
  QScrollBar* HScroll1_;  // the lightness bar, dark to light
  QLineEdit* thehex_;     // the picked colour's code, hidden; "OK" reads it
  Rgb picked_;
  std::uint32_t chosen_ = 0;
};

}  // namespace rigview::app

/*
 * Builds the background colour dialog and keeps its swatches, component labels and hidden code
 * field in step with one picked colour. The lightness bar redraws the spectrum and its number. The
 * spectrum's pick callback stores the colour under a pixel in picked_ and refreshes every display
 * through updateshape; its hover callback only repaints the pointer swatch. OK turns the hidden
 * field's code back into a number with code_value and accepts; Cancel rejects and leaves chosen_
 * as it was. start_from is meant to run before exec, so the dialog opens on the current colour.
 */
#include "app/frm_color.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/spectrum_widget.h"
#include "app/twips.h"

namespace rigview::app {

namespace {

void paint_swatch(QLabel* swatch, QColor c) {
  // The colour is kept as a property as well as in the style sheet, so pointer_swatch and
  // picked_swatch can read it back without parsing the style text.
  swatch->setStyleSheet(QString("background: %1; border: 1px solid rgb(90, 110, 130);").arg(c.name()));
  swatch->setProperty("swatch", c);
}

}  // namespace

FrmColor::FrmColor(QWidget* parent, double dpi) : QDialog(parent) {
  setWindowTitle("Background Color");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twips(4815, dpi), twips(3330, dpi));

  Colors_ = new Spectrum(this, {twips(4335, dpi), twips(915, dpi)});
  Colors_->move(twips(240, dpi), twips(240, dpi));

  // The label starts at 85 to match the bar's starting value set below; after that it follows
  // valueChanged.
  Label3_ = new QLabel("85", this);
  Label3_->setGeometry(twips_rect(240, 1230, 4335, 255, dpi));
  Label3_->setAlignment(Qt::AlignCenter);
  auto* dark = new QLabel("Dark", this);
  dark->setGeometry(twips_rect(240, 1500, 555, 255, dpi));
  HScroll1_ = new QScrollBar(Qt::Horizontal, this);
  HScroll1_->setGeometry(twips_rect(810, 1500, 3180, 255, dpi));
  // Lightness runs from 0 (dark) to 255 (light), and a page click moves it by 25.
  HScroll1_->setRange(0, 255);
  HScroll1_->setPageStep(25);
  HScroll1_->setValue(85);
  auto* light = new QLabel("Light", this);
  light->setGeometry(twips_rect(4035, 1500, 540, 255, dpi));
  light->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Picture2_ = new QLabel(this);
  Picture2_->setGeometry(twips_rect(240, 1950, 735, 735, dpi));
  Picture2_->setToolTip("The colour under the pointer");
  Picture1_ = new QLabel(this);
  Picture1_->setGeometry(twips_rect(1095, 1950, 735, 735, dpi));
  auto* caption = new QLabel("Backcolor", this);
  caption->setGeometry(twips_rect(1095, 2715, 1000, 255, dpi));
  const char* names[] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    auto* name = new QLabel(names[i], this);
    name->setGeometry(twips_rect(2040, 1950 + i * 285, 240, 255, dpi));
    Label2_[i] = new QLabel("0", this);
    Label2_[i]->setGeometry(twips_rect(2310, 1950 + i * 285, 600, 255, dpi));
  }
  thehex_ = new QLineEdit(this);
  thehex_->hide();

  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(twips_rect(3495, 1950, 1080, 375, dpi));
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setGeometry(twips_rect(3495, 2430, 1080, 375, dpi));

  paint_swatch(Picture2_, Qt::black);
  // Until the first pick or start_from, the picked swatch shows the dialog's own window colour.
  paint_swatch(Picture1_, palette().window().color());
  // The spectrum is drawn here once by hand, because setValue(85) ran before the valueChanged
  // connection below existed.
  Colors_->draw(HScroll1_->value());

  connect(HScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
    Colors_->draw(v);
    Label3_->setText(QString::number(v));
  });
  // Spectrum calls these function members directly instead of emitting signals. The lambdas
  // capture this; the spectrum is a child of the dialog, so the dialog deletes it.
  Colors_->on_pick = [this](QPoint p) { pick(p); };
  Colors_->on_hover = [this](QPoint p) { hover(p); };
  connect(ok, &QPushButton::clicked, this, [this] {
    // The chosen colour is parsed from the hidden field, not taken from picked_, so OK returns
    // whatever round trip colour_code and code_value give for the last pick.
    chosen_ = code_value(thehex_->text().toStdString());
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmColor::pick(QPoint pixel) {
  picked_ = Colors_->colour_at(pixel);
  updateshape();
}

void FrmColor::start_from(std::uint32_t colour) {
  // Example: 0x3366CC splits into r 0x33, g 0x66 and b 0xCC. The byte casts keep only the low
  // eight bits of each shift, so the top byte plays no part.
  picked_ = {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)};
  updateshape();
  // chosen_ is set as well, so after a cancelled dialog chosen() still gives the starting colour,
  // with its top byte masked off.
  chosen_ = colour & 0xFFFFFFu;
}

void FrmColor::set_lightness(int value) {
  HScroll1_->setValue(value);
}

// Hover changes only the pointer swatch; picked_, the components and the code stay as they were.
void FrmColor::hover(QPoint pixel) {
  const Rgb c = Colors_->colour_at(pixel);
  paint_swatch(Picture2_, QColor(c.r, c.g, c.b));
}

void FrmColor::updateshape() {
  paint_swatch(Picture1_, QColor(picked_.r, picked_.g, picked_.b));
  // OK later parses this text, so whatever is written here becomes the dialog's result.
  thehex_->setText(QString::fromStdString(colour_code(picked_)));
  Label2_[0]->setText(QString::number(picked_.r));
  Label2_[1]->setText(QString::number(picked_.g));
  Label2_[2]->setText(QString::number(picked_.b));
}

QString FrmColor::code() const {
  return thehex_->text();
}
QString FrmColor::component_label(int channel) const {
  // Valid channels are 0 (red), 1 (green) and 2 (blue).
  return Label2_[channel]->text();
}
QColor FrmColor::pointer_swatch() const {
  return Picture2_->property("swatch").value<QColor>();
}
QColor FrmColor::picked_swatch() const {
  return Picture1_->property("swatch").value<QColor>();
}

}  // namespace rigview::app

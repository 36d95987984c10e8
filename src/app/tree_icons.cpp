// Each icon: a small device glyph on a coloured tile, with a short label where a glyph alone is unclear.
#include "app/tree_icons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace rigview::app {
namespace {

struct IconStyle {
  const char* key;
  QRgb tile;
  const char* text;  // two or three letters on the tile
};

// The 38 keys of the image list, in list order, with their colours and marks.
constexpr std::array<IconStyle, 38> kStyles = {{
    {"bios", 0xff8e44ad, "BIO"},      {"os", 0xff2e86c1, "OS"},     {"mc", 0xff16a085, "SD"},
    {"hm", 0xff7f8c8d, "HM"},         {"ip", 0xff5d6d7e, "IP"},     {"pw", 0xffc0392b, "PW"},
    {"cpu", 0xff34495e, "CPU"},       {"nw", 0xff27ae60, "LAN"},    {"agp", 0xff1abc9c, "GPU"},
    {"kb", 0xff566573, "KB"},         {"mb", 0xff1e8449, "MB"},     {"mem", 0xff229954, "RAM"},
    {"mod", 0xff717d7e, "MOD"},       {"ms", 0xff6c3483, "MS"},     {"par", 0xffd35400, "LPT"},
    {"pcmia", 0xff935116, "PC"},      {"refg", 0xff2874a6, "REF"},  {"scsi", 0xff7d3c98, "SCS"},
    {"ser", 0xff117a65, "COM"},       {"slots", 0xff2471a3, "PCI"}, {"tape", 0xff6e2c00, "TAP"},
    {"ups", 0xffb7950b, "BAT"},       {"hd", 0xff616a6b, "HD"},     {"usb", 0xff1f618d, "USB"},
    {"snd", 0xffa04000, "SND"},       {"fan", 0xff148f77, "FAN"},   {"ir", 0xff922b21, "IR"},
    {"temp", 0xffcb4335, "TMP"},      {"pipe", 0xffba4a00, "HP"},   {"fd", 0xff5b2c6f, "FD"},
    {"dvd", 0xff283747, "DVD"},       {"pc", 0xff154360, "PC"},     {"nd", 0xffaab7b8, "-"},
    {"fw", 0xffd4ac0d, "FW"},         {"lock", 0xff7b7d7d, "LCK"},  {"tower", 0xff424949, "BOX"},
    {"wireless", 0xff0e6655, "WiFi"}, {"lt", 0xff626567, "LT"},
}};

QIcon draw(const IconStyle& s) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(s.tile).darker(140), 1.5));
  p.setBrush(QColor(s.tile));
  p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setPixelSize(qstrlen(s.text) > 2 ? 10 : 13);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QString::fromLatin1(s.text));
  return QIcon(pm);
}

}  // namespace

QIcon tree_icon(const QString& image_key) {
  static QHash<QString, QIcon> icons;
  if (icons.isEmpty())
    for (const IconStyle& s : kStyles) icons.insert(QString::fromLatin1(s.key), draw(s));
  return icons.value(image_key);
}

}  // namespace rigview::app

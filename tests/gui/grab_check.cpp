// Checks a picture of the main window taken by `rigview --grab`: the 3D view (right part) must show a
// model, not the background alone, and the tree (left part) must hold rows of coloured icons and text.
#include <QColor>
#include <QImage>
#include <QSet>
#include <cstdio>

namespace {

struct RegionStats {
  double off_background = 0;  // fraction of pixels unlike the region's most common colour
  int colours = 0;            // distinct colours
};

RegionStats stats(const QImage& img, QRect r) {
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[img.pixel(x, y)];
  int most = 0;
  for (int c : counts) most = std::max(most, c);
  const double total = double(r.width()) * r.height();
  return {1.0 - most / total, int(counts.size())};
}

bool expect(bool ok, const char* what, double value) {
  std::printf("%s %s: %.3f\n", ok ? "ok  " : "FAIL", what, value);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: grab_check WINDOW.png\n", stderr);
    return 2;
  }
  const QImage img(argv[1]);
  if (img.isNull() || img.width() < 600 || img.height() < 400) {
    std::fprintf(stderr, "grab_check: '%s' is not a picture of the main window\n", argv[1]);
    return 1;
  }
  const int w = img.width(), h = img.height();
  // The view fills the right part of the window in both layouts; the tree the left quarter.
  const RegionStats view = stats(img, QRect(int(w * 0.40), int(h * 0.15), int(w * 0.55), int(h * 0.70)));
  const RegionStats tree = stats(img, QRect(int(w * 0.01), int(h * 0.10), int(w * 0.22), int(h * 0.80)));
  bool ok = true;
  ok &=
      expect(view.off_background > 0.15, "3D view: share of pixels off the background", view.off_background);
  ok &= expect(view.colours > 40, "3D view: distinct colours", view.colours);
  ok &= expect(tree.off_background > 0.05, "tree: share of pixels off the background", tree.off_background);
  ok &= expect(tree.colours > 40, "tree: distinct colours", tree.colours);
  return ok ? 0 : 1;
}

// The desktop program on the offscreen platform: from the main window's load to the first complete
// picture (without the fixed splash and auto-build timers), one trackball step into the widget at the
// designed view size and at 1600 x 1000, and the redraw after the window is resized.
// `--opengl` takes any OpenGL renderer as the hardware device (Mesa's llvmpipe on a machine without a GPU).
#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>

#include "app/frm_main.h"
#include "app/pic_gr.h"
#include "scan/wmi/fixture_provider.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

// Mean time of one trackball step: a move with the left button held, the redraw and the widget's paint.
double trackball_step_ms(rigview::app::PicGR* view) {
  const QPointF start(view->width() / 2.0, view->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, start, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  constexpr int kSteps = 40;
  const auto t = clock_type::now();
  for (int i = 1; i <= kSteps; ++i) {
    const QPointF at = start + QPointF(i, i % 7);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    view->repaint();
  }
  const double step = ms_since(t) / kSteps;
  QMouseEvent release(QEvent::MouseButtonRelease, start, start, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  return step;
}

// When the view last got a new size and when it last finished a paint.
class ViewTimes : public QObject {
 public:
  clock_type::time_point resized, painted;
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize) resized = clock_type::now();
    if (e->type() != QEvent::Paint) return false;
    static_cast<QWidget*>(watched)->removeEventFilter(this);  // paint it here, then time the end
    QApplication::sendEvent(watched, e);
    static_cast<QWidget*>(watched)->installEventFilter(this);
    painted = clock_type::now();
    ++paints;
    return true;
  }
};

// Resizes the window so that the 3D view gets `size`.
void give_view(rigview::app::Frmmain& window, QSize size) {
  window.resize(window.size() + size - window.view()->size());
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  // A 1920 x 1200 screen at 96 dpi, so the window takes its designed layout (a 941 x 642 view).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RIGVIEW_BENCH_SCREEN);
  QApplication app(argc, argv);
  using namespace rigview::engine;
  const bool opengl = QApplication::arguments().contains("--opengl");
  QTemporaryDir folder;
  const std::filesystem::path root = folder.path().toStdString();
  rigview::app::Frmmain window(
      {root / "program", root / "preferences", root / "program", root / "program", {}}, nullptr,
      [](MessageKind, std::string_view) {},
      opengl ? any_opengl_device_factory : reference_only_device_factory);
  const auto t0 = clock_type::now();
  window.load();
  const double load_ms = ms_since(t0);
  window.auto_build_timer().stop();
  auto* view = window.view();
  std::printf("device: %s\n", opengl ? "OpenGL" : "reference rasterizer");
  std::printf("load to first picture: %.1f ms (goal < 300)\n", load_ms);
  give_view(window, QSize(rigview::kDesignedViewWidth, rigview::kDesignedViewHeight));
  std::printf("trackball step (rotate, redraw, present, paint) at %dx%d: %.2f ms (goal < 16)\n",
              view->width(), view->height(), trackball_step_ms(view));
  give_view(window, QSize(1600, 1000));
  std::printf("trackball step at %dx%d: %.2f ms (goal < 33)\n", view->width(), view->height(),
              trackball_step_ms(view));
  // The maximised window on this screen, from the designed size: the window is laid out anew, the
  // surface made at the view's new size, the model redrawn and the view painted. Timed to the end of
  // that paint; the first part is Qt laying out the window up to the view's resize.
  give_view(window, QSize(rigview::kDesignedViewWidth, rigview::kDesignedViewHeight));
  ViewTimes times;
  view->installEventFilter(&times);
  const auto t1 = clock_type::now();
  window.showMaximized();
  QApplication::processEvents();
  if (times.paints == 0) view->repaint();
  const auto ms = [](auto from, auto to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  std::printf(
      "resize to maximised (%dx%d view) and redraw: %.2f ms (goal: within one trackball step); "
      "the window's layout up to the view's resize %.2f ms, then surface, redraw and paint %.2f ms\n",
      view->width(), view->height(), ms(t1, times.painted), ms(t1, times.resized),
      ms(times.resized, times.painted));
  return 0;
}

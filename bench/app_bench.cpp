// The desktop program on the offscreen platform: from the main window's load to the first complete
// picture (without the fixed splash and auto-build timers), and one trackball step into the widget.
// `--opengl` takes any OpenGL renderer as the hardware device (Mesa's llvmpipe on a machine without a GPU).
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <cstdio>

#include "app/frmmain.h"
#include "app/pic_gr.h"
#include "scan/wmi/fixture_provider.h"

int main(int argc, char** argv) {
  // A 1920 x 1200 screen at 96 dpi, so the window takes its designed layout (a 941 x 642 view).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RIGVIEW_BENCH_SCREEN);
  QApplication app(argc, argv);
  using namespace rigview::engine;
  const bool opengl = QApplication::arguments().contains("--opengl");
  using clock = std::chrono::steady_clock;
  rigview::app::Frmmain window(
      nullptr, [](MessageKind, std::string_view) {},
      opengl ? any_opengl_device_factory : reference_only_device_factory);
  const auto t0 = clock::now();
  window.load();
  const double load_ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  window.auto_build_timer().stop();
  auto* view = window.view();
  const QPointF start(470, 300);
  QMouseEvent press(QEvent::MouseButtonPress, start, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  constexpr int kSteps = 60;
  const auto t1 = clock::now();
  for (int i = 1; i <= kSteps; ++i) {
    const QPointF at(470 + i, 300 + (i % 7));
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    view->repaint();
  }
  const double step_ms = std::chrono::duration<double, std::milli>(clock::now() - t1).count() / kSteps;
  std::printf("device: %s\n", opengl ? "OpenGL" : "reference rasterizer");
  std::printf(
      "load to first picture: %.1f ms (goal < 300)\ntrackball step (rotate, redraw, present, paint) at "
      "%dx%d: "
      "%.2f ms (goal < 16)\n",
      load_ms, view->width(), view->height(), step_ms);
  return 0;
}

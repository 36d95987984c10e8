// rigview: the desktop program. A splash, then the main window with the hardware tree and the 3D PC.
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/frm_start.h"
#include "app/frmmain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("rigview");
  const double dpi = app.primaryScreen() ? app.primaryScreen()->logicalDotsPerInchX() : 96;
  rigview::app::FrmStart splash(dpi);
  splash.show();
  rigview::app::Frmmain main_window;
  // The splash shows for four seconds, then the main window loads with the splash's dots as progress.
  QTimer::singleShot(4000, &splash, [&] {
    splash.set_status("Loading...");
    const bool ok = main_window.load([&](int dot) {
      splash.show_dot(dot);
      splash.set_status("Loading...");
    });
    splash.close();
    if (!ok) QApplication::exit(1);
  });
  return app.exec();
}

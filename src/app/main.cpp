// rigview: the desktop program. A splash, then the main window with the hardware tree and the 3D PC.
#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/app_icon.h"
#include "app/frm_start.h"
#include "app/frmmain.h"
#include "scan/linux/linux_provider.h"
#include "scan/wmi/fixture_provider.h"

namespace {

// Where the build cycle's scan reads from: this machine, a recorded system tree or a fixture file.
// A fixture is read once up front so that a bad file stops the program before any window opens.
rigview::app::Frmmain::ProviderFactory provider_factory(const QCommandLineParser& cli) {
  using namespace rigview;
  if (cli.isSet("fixture")) {
    auto fixture = std::make_shared<wmi::FixtureProvider>(
        wmi::FixtureProvider::from_file(cli.value("fixture").toStdString()));
    return [fixture]() -> std::unique_ptr<wmi::Provider> {
      return std::make_unique<wmi::FixtureProvider>(*fixture);
    };
  }
  if (cli.isSet("sysroot")) {
    const std::filesystem::path root = cli.value("sysroot").toStdString();
    return [root] { return std::make_unique<LinuxProvider>(root); };
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("rigview");
  QApplication::setDesktopFileName("rigview");  // ties the windows to the installed desktop entry
  QApplication::setWindowIcon(rigview::app::app_icon());
  QCommandLineParser cli;
  cli.setApplicationDescription("Inventories this PC and shows it as a hardware tree and a 3D virtual PC.");
  cli.addHelpOption();
  cli.addOptions({
      {"sysroot", "Scan a recorded copy of a machine's /sys, /proc, /etc and /run/udev.", "DIR"},
      {"fixture", "Scan a fixture file instead of this machine.", "FILE.json"},
      {"grab", "After the first build, save a picture of the main window and quit.", "FILE.png"},
  });
  cli.process(app);
  if (cli.isSet("sysroot") && cli.isSet("fixture")) {
    std::fputs("rigview: --sysroot and --fixture exclude each other\n", stderr);
    return 2;
  }
  rigview::app::Frmmain::ProviderFactory providers;
  try {
    providers = provider_factory(cli);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rigview: fixture '%s': %s\n", qPrintable(cli.value("fixture")), e.what());
    return 2;
  }

  const double dpi = app.primaryScreen() ? app.primaryScreen()->logicalDotsPerInchX() : 96;
  rigview::app::FrmStart splash(dpi);
  splash.show();
  // An unattended --grab run must not stop at a message box: its messages go to stderr instead.
  rigview::app::Frmmain::MessageSink messages;
  if (cli.isSet("grab"))
    messages = [](rigview::engine::MessageKind, std::string_view text) {
      std::fprintf(stderr, "rigview: %.*s\n", static_cast<int>(text.size()), text.data());
    };
  rigview::app::Frmmain main_window(rigview::app::default_folders(), std::move(providers),
                                    std::move(messages));
  if (cli.isSet("grab")) {
    const QString path = cli.value("grab");
    main_window.on_build_finished([&main_window, path] {
      // Let the window finish painting the new tree and picture before it is grabbed.
      QTimer::singleShot(200, &main_window, [&main_window, path] {
        if (!main_window.grab().save(path)) {
          std::fprintf(stderr, "rigview: cannot write '%s'\n", qPrintable(path));
          QApplication::exit(1);
          return;
        }
        main_window.close();
      });
    });
  }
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

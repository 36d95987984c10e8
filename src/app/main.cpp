// rigview: the desktop program. A splash, then the main window with the hardware tree and the 3D PC.
#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_icon.h"
#include "app/frm_main.h"
#include "app/frm_start.h"
#include "app/plain_text.h"
#include "app/sensors_window.h"
#include "cmdline/args.h"
#include "scan/linux/linux_provider.h"
#include "scan/wmi/fixture_provider.h"
#include "snapshot/json.h"
#include "util/file_write.h"

namespace {

constexpr const char* kUsage =
    "usage: rigview [--sysroot DIR | --fixture FILE.json] [--grab FILE.png] [FILE]\n"
    "Inventories this PC and shows it as a hardware tree and a 3D virtual PC.\n"
    "With FILE (a snapshot, \"*.rigview.json\") it shows that snapshot instead, without scanning;\n"
    "Build PC scans this machine again.\n"
    "\n"
    "  --sysroot DIR        scan a recorded copy of a machine's /sys, /proc, /etc and /run/udev\n"
    "  --fixture FILE.json  scan a fixture file instead of this machine\n"
    "  --grab FILE.png      after the first build, save a picture of the main window and quit\n"
    "  --version            print the version\n";

const rigview::cmdline::CommandDef kCommand{
    .options = {"--sysroot", "--fixture", "--grab", "--help", "--version"},
    .positional = rigview::cmdline::Check::InputFile,
    .max_positional = 1,
    .exclusive = {{"--sysroot", "--fixture"}},
};

// Where the build cycle's scan reads from: this machine, a recorded system tree or a fixture file.
// A fixture is read once up front so that a bad file stops the program before any window opens.
rigview::app::Frmmain::ProviderFactory provider_factory(const rigview::cmdline::Args& args) {
  using namespace rigview;
  if (const auto fixture_file = args.value("--fixture")) {
    auto fixture = std::make_shared<wmi::FixtureProvider>(wmi::FixtureProvider::from_file(*fixture_file));
    return [fixture]() -> std::unique_ptr<wmi::Provider> {
      return std::make_unique<wmi::FixtureProvider>(*fixture);
    };
  }
  if (const auto sysroot = args.value("--sysroot")) {
    const std::filesystem::path root = *sysroot;
    return [root] { return std::make_unique<LinuxProvider>(root); };
  }
  return nullptr;
}

// The options QApplication takes out of the command line itself (with one dash or two).
constexpr std::string_view kQtOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "reverse",
                                           "session",
                                           "display",
                                           "geometry",
                                           "style",
                                           "stylesheet",
                                           "widgetcount",
                                           "title",
                                           "name",
                                           "visual",
                                           "ncols",
                                           "cmap",
                                           "nograb",
                                           "dograb",
                                           "sync",
                                           "fn",
                                           "font",
                                           "bg",
                                           "background",
                                           "fg",
                                           "foreground",
                                           "btn",
                                           "button",
                                           "im",
                                           "inputstyle",
                                           "qmljsdebugger"};

bool has_qt_option(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') continue;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (const std::string_view qt : kQtOptions)
      if (arg == qt) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer on a terminal without a display, so Qt is not started for them.
  try {
    const rigview::cmdline::Args early(std::vector<std::string>(argv + 1, argv + argc), kCommand);
    if (early.flag("--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (early.flag("--version")) {
      std::printf("%s\n", rigview::cmdline::version_line("rigview").c_str());
      return 0;
    }
  } catch (const rigview::cmdline::UsageError& e) {
    // Qt's own options (-platform, ...) are not in our table: judged once QApplication has taken them.
    // Anything else is a usage error now, with or without a display.
    if (!has_qt_option(argc, argv)) {
      std::fprintf(stderr, "rigview: %s\n%s", e.what(), kUsage);
      return 2;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("rigview");
  // Ties the windows to the installed desktop entry, whose name is the application's ID.
  QApplication::setDesktopFileName(RIGVIEW_APP_ID);
  QApplication::setWindowIcon(rigview::app::app_icon());
  // QApplication has taken its own options (-platform, ...) out of argv; the rest are ours.
  std::optional<rigview::cmdline::Args> parsed;
  try {
    parsed.emplace(std::vector<std::string>(argv + 1, argv + argc), kCommand);
  } catch (const rigview::cmdline::UsageError& e) {
    std::fprintf(stderr, "rigview: %s\n%s", e.what(), kUsage);
    return 2;
  }
  const rigview::cmdline::Args& args = *parsed;
  if (args.flag("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.flag("--version")) {
    std::printf("%s\n", rigview::cmdline::version_line("rigview").c_str());
    return 0;
  }
  rigview::app::Frmmain::ProviderFactory providers;
  try {
    providers = provider_factory(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rigview: fixture '%s': %s\n", args.value("--fixture")->c_str(), e.what());
    return 2;
  }

  // A snapshot named on the command line is read before any window opens: a file that cannot be read
  // ends the program with the reason (in a message box too when there is a screen to show it on).
  std::optional<rigview::snapshot::Snapshot> opened;
  if (!args.positional().empty()) {
    rigview::snapshot::ParseResult read = rigview::snapshot::read_snapshot(args.positional().front());
    if (!read.snapshot) {
      std::fprintf(stderr, "rigview: %s\n", read.error.c_str());
      const QString platform = QGuiApplication::platformName();
      if (platform != "offscreen" && platform != "minimal")
        rigview::app::show_plain_message(
            nullptr, QMessageBox::Critical, "Toval Rigview",
            "The snapshot could not be opened: " + QString::fromStdString(read.error));
      return 1;
    }
    opened = std::move(read.snapshot);
  }

  const double dpi = app.primaryScreen() ? app.primaryScreen()->logicalDotsPerInchX() : 96;
  rigview::app::FrmStart splash(dpi);
  splash.show();
  // An unattended --grab run must not stop at a message box: its messages go to stderr instead.
  rigview::app::Frmmain::MessageSink messages;
  const std::optional<std::string> grab = args.value("--grab");
  if (grab)
    messages = [](rigview::engine::MessageKind, std::string_view text) {
      std::fprintf(stderr, "rigview: %.*s\n", static_cast<int>(text.size()), text.data());
    };
  rigview::app::Frmmain main_window(rigview::app::default_folders(), std::move(providers),
                                    std::move(messages));
  // Ctrl+T: live sensors, read from the tree a --sysroot scan reads.
  rigview::app::install_sensors_window(&main_window, args.value("--sysroot").value_or("/"));
  if (opened) main_window.open_at_start(std::move(*opened), args.positional().front());
  if (grab) {
    const std::string path = *grab;
    main_window.on_build_finished([&main_window, path] {
      // Let the window finish painting the new tree and picture before it is grabbed.
      QTimer::singleShot(200, &main_window, [&main_window, path] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        main_window.grab().save(&buffer, "PNG");
        const rigview::WriteResult written =
            rigview::write_file(path, {png.constData(), std::size_t(png.size())});
        if (!written.ok()) {
          std::fprintf(stderr, "rigview: %s\n", written.message().c_str());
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

// The desktop program on Qt's offscreen platform: start-up, the build cycle from a fixture, commands.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cmath>
#include <fstream>

#include "app/frm_con.h"
#include "app/frm_main.h"
#include "app/pic_gr.h"
#include "app/settings_file.h"
#include "frm_main_fixture.h"
#include "scan/wmi/fixture_provider.h"

namespace rigview::app {
namespace {

// A machine without a hardware renderer, and one whose OpenGL renderer counts as hardware.
constexpr auto no_hardware = engine::reference_only_device_factory;
constexpr auto any_opengl = engine::any_opengl_device_factory;

TEST(DesktopProgram, StartUpAndBuildCycle) {
  std::vector<std::string> messages;
  TempFolders folders;

  // Records every message, so the test can check that the reference rasterizer note comes exactly
  // once.
  Frmmain window(
      folders, desktop_fixture(), [&](engine::MessageKind, std::string_view m) { messages.emplace_back(m); },
      no_hardware);
  std::vector<int> dots;
  bool shown_while_loading = false;
  // load() takes a callback for the splash dots; each dot also records whether the window was
  // already visible at that moment.
  ASSERT_TRUE(window.load([&](int dot) {
    dots.push_back(dot);
    shown_while_loading |= window.isVisible();
  }));
  EXPECT_FALSE(shown_while_loading) << "the splash shows the progress; the window appears when loaded";
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(dots, (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 4})) << "load's own dots around the model's";
  EXPECT_EQ(messages,
            std::vector<std::string>{"No hardware support found. Switching to reference rasterizer."})
      << "said once, and the start goes on";
  EXPECT_TRUE(window.model()->model_ready());
  // After loading, the first build waits on a 5000 ms timer instead of running at once.
  EXPECT_TRUE(window.auto_build_timer().isActive());
  EXPECT_EQ(window.auto_build_timer().interval(), 5000);

  // The first build from the fixture fills the tree with one root and its 32 parts.
  window.mnuslpc_Click();
  ASSERT_EQ(window.tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* root = window.tree()->topLevelItem(0);
  EXPECT_EQ(root->childCount(), 32);
  EXPECT_EQ(root->child(0)->text(0), "OS");
  EXPECT_EQ(root->child(0)->child(0)->text(0), "Debian GNU/Linux 12 (bookworm)");
  EXPECT_FALSE(root->child(0)->icon(0).isNull());
  EXPECT_TRUE(window.model()->is_slot_on("slot_vm30")) << "the desktop's first disk is lit";
  EXPECT_FALSE(window.progress()->isVisible());
  // The status text is compared exactly, its trailing space included.
  EXPECT_EQ(window.progress()->status(), "System built ");

  // A second build gives the same tree.
  window.mnuslpc_Click();
  // The second build replaces the tree rather than adding to it, so the count stays 32.
  EXPECT_EQ(window.tree()->topLevelItem(0)->childCount(), 32);
}

TEST(DesktopProgram, TheAutoBuildRunsOnce) {
  TempFolders folders;

  Frmmain window(
      folders, desktop_fixture(), [](engine::MessageKind, std::string_view) {}, no_hardware);
  ASSERT_TRUE(window.load());
  int builds = 0;
  // Counts finished builds; a second one would mean the timer fired again.
  window.on_build_finished([&] { ++builds; });
  window.auto_build_timer().setInterval(5);  // the test's shortened 5000 ms
  window.auto_build_timer().start();
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(builds, 1);
  // The timer has stopped after its one build.
  EXPECT_FALSE(window.auto_build_timer().isActive());
  EXPECT_EQ(window.tree()->topLevelItem(0)->childCount(), 32);
}

TEST(DesktopProgram, DrawsWithTheHardwareDeviceWhenThereIsOne) {
  std::vector<std::string> messages;
  TempFolders folders;

  Frmmain window(
      folders, desktop_fixture(), [&](engine::MessageKind, std::string_view m) { messages.emplace_back(m); },
      any_opengl);
  ASSERT_TRUE(window.load());
  // With an OpenGL device there is no fallback note.
  EXPECT_TRUE(messages.empty());
  window.mnuslpc_Click();
  const QImage shown = window.view()->frame();
  ASSERT_FALSE(shown.isNull());
  // The PC stands in the middle of the picture; the corners show the background.
  const QColor corner = shown.pixelColor(2, 2);
  int differing = 0;
  // Samples every fourth pixel each way over the middle third; for a 941 by 642 frame that is 79
  // columns by 54 rows, 4266 samples, of which more than 100 must differ from the corner.
  for (int y = shown.height() / 3; y < 2 * shown.height() / 3; y += 4)
    for (int x = shown.width() / 3; x < 2 * shown.width() / 3; x += 4)
      differing += shown.pixelColor(x, y) != corner;
  EXPECT_GT(differing, 100);
}

TEST(DesktopProgram, CompactLayoutForLargeFontsAndSmallScreens) {
  // The arguments are the screen's dots per inch and its size; 96 dpi on a 1920 by 1080 screen
  // keeps the designed layout.
  EXPECT_FALSE(use_compact_layout(96, QSize(1920, 1080)));
  EXPECT_FALSE(use_compact_layout(105, QSize(3840, 2160))) << "105 dpi keeps the designed size";
  EXPECT_TRUE(use_compact_layout(106, QSize(3840, 2160)));
  EXPECT_TRUE(use_compact_layout(96, QSize(1366, 728))) << "the designed window does not fit";
}

TEST(SettingsFile, WritesTheNineLinesAndReadsThemBack) {
  TempFolders folders;
  const auto path = folders.root() / "tvrsc.ini";
  EXPECT_EQ(read_settings(path).camera_zoom, -10) << "a missing file gives the defaults";
  Settings s;
  s.pass_through = "some text";
  s.camera_zoom = -10;
  s.camera_pan_y = 0;
  s.camera_pan_x = 2;
  s.background_colour = 4210752;
  s.wmi_namespace = "root\\cimv2";
  ASSERT_TRUE(write_settings(path, s).ok());
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Nine CRLF lines: the pass-through text, an empty line, then zoom, pan y, pan x and colour,
  // each number followed by a space and, when not negative, preceded by one, then the default
  // label mode NAME, an empty line and the namespace.
  EXPECT_EQ(text, "some text\r\n\r\n-10 \r\n 0 \r\n 2 \r\n 4210752 \r\nNAME\r\n\r\nroot\\cimv2\r\n");

  s.camera_pan_y = -3;
  s.label_mode = "IPNAME";
  s.wmi_namespace = "root\\other";
  ASSERT_TRUE(write_settings(path, s).ok());
  // Reading back the second write gives every field as written, the negative pan and the new label
  // mode included.
  const Settings r = read_settings(path);
  EXPECT_EQ(r.pass_through, "some text");
  EXPECT_EQ(r.camera_zoom, -10);
  EXPECT_EQ(r.camera_pan_y, -3);
  EXPECT_EQ(r.camera_pan_x, 2);
  EXPECT_EQ(r.background_colour, 4210752u);
  EXPECT_EQ(r.label_mode, "IPNAME");
  EXPECT_EQ(r.wmi_namespace, "root\\other");
}

TEST(SettingsFile, NumbersWithExponentsAndNonFiniteText) {
  // Line 4 (camera_pan_y, a float) and line 6 (the colour, rounded to an integer) of each case.
  struct Case {
    const char* line;
    float pan;
    std::uint32_t colour;
  };
  // Text that is not finite or is beyond float range reads as 0 in both fields; otherwise the
  // leading number is taken, so "2.5e3x" gives 2500 and "1e" gives 1, and the colour is 0 when
  // negative or above 32 bits and rounds fractions, so 1.25801e-07 gives 0.
  const Case cases[] = {
      {"inf", 0, 0},
      {"-inf", 0, 0},
      {"nan", 0, 0},
      {"infinity", 0, 0},
      {"1e999", 0, 0},
      {"1e39", 0, 0},
      {"2.5e3x", 2500, 2500},
      {"1e", 1, 1},
      {"3402436826", 3402436826.0f, 3402436826u},
      {"1.25801e-07", 1.25801e-07f, 0},
      {"3.40282347e+38", 3.40282347e+38f, 0},
      {"-1E2", -100, 0},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("x\r\n\r\n-10\r\n") + c.line + "\r\n0\r\n" + c.line + "\r\n";
    const Settings r = parse_settings(text);
    EXPECT_EQ(r.camera_pan_y, c.pan) << c.line;
    EXPECT_EQ(r.background_colour, c.colour) << c.line;
  }
}

TEST(SettingsFile, EveryValueReadsBackAsItself) {
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -10.0f,
                          0.1f,
                          -3.3f,
                          1.25801e-07f,
                          3.40282347e+38f,
                          -3.40282347e+38f,
                          1.17549435e-38f,
                          1.4e-45f,
                          16777217.0f,
                          123456.789f};
  const std::uint32_t colours[] = {0, 1, 4210752, 0xFFFFFF, 3402436826u, 0xFFFFFFFFu};
  for (const float f : floats)
    for (const std::uint32_t c : colours) {
      Settings s;
      s.camera_zoom = f;
      s.camera_pan_x = -f;
      // A third of a value seldom has a short decimal form, so this checks that enough digits are
      // written for the same float to be read back.
      s.camera_pan_y = f / 3;
      s.background_colour = c;
      const std::string text = settings_text(s);
      // Even 3.40282347e+38 and 1.4e-45 must be written as plain decimals with no exponent.
      EXPECT_EQ(settings_number(f).find_first_of("eE"), std::string::npos) << "plain decimal text, " << f;
      const Settings r = parse_settings(text);
      EXPECT_EQ(r.camera_zoom, s.camera_zoom) << text;
      EXPECT_EQ(r.camera_pan_x, s.camera_pan_x) << text;
      EXPECT_EQ(r.camera_pan_y, s.camera_pan_y) << text;
      EXPECT_EQ(r.background_colour, c) << text;
    }
}

TEST(SettingsFile, UnreadableFileGivesDefaultsAndTheReason) {
  std::error_code error;
  // The two-argument form reports through error; a missing file leaves it clear and gives the
  // defaults.
  EXPECT_EQ(read_settings("/nonexistent/tvrsc.ini", error).camera_zoom, -10);
  EXPECT_FALSE(error) << "no file yet is not an error";
  // A directory gives the defaults together with the is_a_directory error.
  EXPECT_EQ(read_settings("/", error).wmi_namespace, "root\\cimv2");
  EXPECT_EQ(error, std::errc::is_a_directory);
  // A device file is refused as not regular, again with the defaults.
  EXPECT_EQ(read_settings("/dev/zero", error).camera_zoom, -10) << "returns at once";
  EXPECT_EQ(error.message(), "Not a regular file");
}

TEST(SettingsFile, NumberLinesReadTheirLeadingNumber) {
  TempFolders folders;
  const auto path = folders.root() / "tvrsc.ini";
  const std::pair<const char*, double> cases[] = {{"  7  ", 7}, {"-4.5", -4.5}, {"12abc", 12},
                                                  {"abc", 0},   {"", 0},        {" 3.25x", 3.25}};
  for (auto [line, value] : cases) {
    std::ofstream(path, std::ios::binary) << "x\r\n\r\n-10\r\n"
                                          << line << "\r\n"
                                          << line << "\r\n"
                                          << line << "\r\n NAME \r\n\r\n  \r\n";
    const Settings r = read_settings(path);
    EXPECT_EQ(r.camera_pan_y, float(value)) << line;
    // The colour reads 0 for a negative value and the nearest integer otherwise: 7 gives 7, 3.25
    // gives 3 and -4.5 gives 0.
    EXPECT_EQ(r.background_colour, value < 0 ? 0u : std::uint32_t(std::nearbyint(value))) << line;
    EXPECT_EQ(r.label_mode, "NAME") << "spaces around a value are ignored";
    EXPECT_EQ(r.wmi_namespace, "root\\cimv2") << "an empty namespace gives the default";
  }
}

}  // namespace
}  // namespace rigview::app

// The application object lives in main, so it is gone before the program's statics are.
int main(int argc, char** argv) {
  // The platform is set only when none is chosen, so a run can still pick another one through the
  // environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed
  // The application is made before gtest parses the arguments; QApplication removes the options it
  // knows and leaves the rest for InitGoogleTest.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

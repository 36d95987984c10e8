// The main window's commands on Qt's offscreen platform: the tab row, its menus, the panels, the camera.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "app/frmabt.h"
#include "app/frmmain.h"
#include "app/web_links.h"

namespace rigview::app {
namespace {

std::vector<bool> visibility(Frmmain& w) {
  std::vector<bool> shown;
  for (Panel p : {Panel::Scan, Panel::PC, Panel::Zoom, Panel::Configure, Panel::Support, Panel::PanPad})
    for (QAction* a : w.panel_actions(p)) shown.push_back(a->isVisible());
  return shown;
}

QStringList entries(const QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
  return texts;
}

TEST(Commands, HomeAndSupportSwitchThePanels) {
  Frmmain w(nullptr, [](engine::MessageKind, std::string_view) {});
  EXPECT_FALSE(w.support_selected()) << "Home is selected at start";
  const auto start = visibility(w);
  for (QAction* a : w.panel_actions(Panel::Support)) EXPECT_FALSE(a->isVisible()) << "Support starts hidden";
  w.select_tab(true);
  for (QAction* a : w.panel_actions(Panel::Support)) EXPECT_TRUE(a->isVisible());
  for (QAction* a : w.panel_actions(Panel::Scan)) EXPECT_FALSE(a->isVisible());
  for (QAction* a : w.panel_actions(Panel::PanPad)) EXPECT_TRUE(a->isVisible()) << "the pan pad stays";
  w.select_tab(false);
  EXPECT_EQ(visibility(w), start) << "Support then Home restores the start layout";
}

TEST(Commands, TabMenusInOrder) {
  Frmmain w(nullptr, [](engine::MessageKind, std::string_view) {});
  ASSERT_NE(w.tab_menu("Main"), nullptr);
  EXPECT_EQ(entries(w.tab_menu("Main")), (QStringList{"Support", "-", "About Toval Rigview", "-", "Exit"}));
  EXPECT_EQ(entries(w.tab_menu("Scan")), QStringList{"Build PC"});
  EXPECT_EQ(entries(w.tab_menu("PC")), (QStringList{"Reset", "Move", "Zoom"}));
  EXPECT_EQ(entries(w.tab_menu("PC")->actions()[1]->menu()), (QStringList{"Up", "Left", "Right", "Down"}));
  EXPECT_EQ(entries(w.tab_menu("Configure")), QStringList{"Backcolor"});
  EXPECT_EQ(w.tab_menu("Home"), nullptr) << "Home switches panels, it has no menu";
}

TEST(Commands, CameraCommandsMoveTheEye) {
  Frmmain w(nullptr, [](engine::MessageKind, std::string_view) {});
  ASSERT_TRUE(w.load());
  VirtualPc& pc = *w.model();
  pc.camera_zoom = -10;
  pc.camera_pan_x = 0;
  pc.camera_pan_y = 0;
  for (int i = 0; i < 10; ++i) w.run(Command::ZoomIn);
  EXPECT_EQ(pc.camera_zoom, 0) << "ten In from -10 reach 0";
  w.run(Command::MoveUp);
  w.run(Command::MoveLeft);
  EXPECT_EQ(pc.camera_pan_y, -1) << "Up lowers the eye's y";
  EXPECT_EQ(pc.camera_pan_x, 1) << "Left raises the eye's x";
  // The menu entry runs the same command as the toolbar button.
  w.tab_menu("PC")->actions()[2]->menu()->actions()[1]->trigger();  // Zoom > Out
  EXPECT_EQ(pc.camera_zoom, -1);
}

TEST(Commands, WebPagesAndAboutBox) {
  EXPECT_EQ(web_page_url(WebPage::Home).toString(), QString(kMakerSite) + "/");
  EXPECT_EQ(web_page_url(WebPage::UserGuide).path(), "/support/rigview/Default.aspx");
  EXPECT_EQ(web_page_url(WebPage::Store).path(), "/store/store.aspx");
  EXPECT_TRUE(web_page_url(WebPage::Home).host().endsWith(".example"));

  Frmmain w(nullptr, [](engine::MessageKind, std::string_view) {});
  w.run(Command::About);
  Frmabt* about = w.about_box();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible()) << "the About box is modeless";
  EXPECT_EQ(about->windowTitle(), "About Toval Rigview");
  EXPECT_TRUE(about->link()->text().contains(web_page_url(WebPage::Home).toString()));
  about->close();
  w.run(Command::About);
  EXPECT_EQ(w.about_box(), about) << "shown again, not made twice";
  EXPECT_TRUE(about->isVisible());
}

}  // namespace
}  // namespace rigview::app

#pragma once
// The maker's web pages the program links to. The site is set here and nowhere else.
#include <QUrl>

namespace rigview::app {

inline constexpr const char* kMakerSite = "https://www.toval-technologies.example";

enum class WebPage { Home, UserGuide, Store };

QUrl web_page_url(WebPage page);
// Hands the address to the desktop's URL handler; like any link, it neither waits nor checks the result.
void open_web_page(WebPage page);

}  // namespace rigview::app

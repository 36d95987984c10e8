/*
 * Maps each WebPage to a path on kMakerSite, so Store gives the site followed by
 * "/store/store.aspx", and opens that address through the desktop's URL handler.
 */
#include "app/web_links.h"

#include <QDesktopServices>

namespace rigview::app {

QUrl web_page_url(WebPage page) {
  // Home's "/" is also the fallback if no case matches.
  const char* path = "/";
  switch (page) {
    case WebPage::Home:
      path = "/";
      break;
    case WebPage::UserGuide:
      path = "/support/rigview/Default.aspx";
      break;
    case WebPage::Store:
      path = "/store/store.aspx";
      break;
  }
  return QUrl(QString(kMakerSite) + path);
}

void open_web_page(WebPage page) {
  QDesktopServices::openUrl(web_page_url(page));
}

}  // namespace rigview::app

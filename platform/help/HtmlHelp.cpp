#include "platform/help/HtmlHelp.h"

#include "platform/shell/HtmlHandler.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

constexpr QSize kWindowSize(720, 640);

QPointer<QTextBrowser>& PageWindow() {
  static QPointer<QTextBrowser> window;
  return window;
}

// One window serves every page: a second request shows its page in the same window.
void ShowInOwnWindow(const QUrl& page, const QString& caption) {
  QPointer<QTextBrowser>& window = PageWindow();
  if (!window) {
    window = new QTextBrowser;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setOpenExternalLinks(false);
    window->setOpenLinks(true);
    window->resize(kWindowSize);
  }
  window->setWindowTitle(caption);
  window->setSource(page);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

// The desktop's opener answers as soon as it has started, whether or not anything can show the
// page: without a program for HTML the page would silently never appear.
void OpenHtmlPage(const QString& file, const QString& caption) {
  const QUrl page = QUrl::fromLocalFile(file);
  if (!DesktopHasHtmlHandler() || !QDesktopServices::openUrl(page)) ShowInOwnWindow(page, caption);
}

QTextBrowser* OwnPageWindow() { return PageWindow(); }

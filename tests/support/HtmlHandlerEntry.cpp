/*
 * Registers the argument recorder as a handler for HTML pages by writing a desktop entry and a
 * MIME index, and removes both when the guard object ends. The folder comes from XDG_DATA_HOME,
 * which has to name the same place at both times.
 */
#include "tests/support/HtmlHandlerEntry.h"

#include "platform/shell/HtmlHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTest>

namespace {

constexpr char kEntryName[] = "pictavo-test-pages.desktop";

QString ApplicationsFolder(const QString& dataDir) { return dataDir + "/applications"; }

}  // namespace

namespace testenv {

void WriteHtmlHandlerEntry(const QString& dataDir) {
  const QString folder = ApplicationsFolder(dataDir);
  const QByteArray recorder = QFile::encodeName(BuildDir() + "/bin/pictavo_argv_recorder");
  // The quotes keep a build path with spaces in one piece, and %u stands for a single URL.
  WriteTextFile(folder + "/" + kEntryName, "[Desktop Entry]\nType=Application\nName=Page recorder\nExec=\"" +
                                               recorder + "\" %u\nMimeType=text/html;\n");
  WriteTextFile(folder + "/mimeinfo.cache", QByteArray("[MIME Cache]\ntext/html=") + kEntryName + ";\n");
}

}  // namespace testenv

// qWaitFor runs the event loop during its wait of up to 10 seconds, so notices of the folder's
// change can arrive.
HtmlHandlerInstalled::HtmlHandlerInstalled() {
  testenv::WriteHtmlHandlerEntry(qEnvironmentVariable("XDG_DATA_HOME"));
  // The desktop's list is read once and then follows changes to the folder as they are noticed.
  seen_ = QTest::qWaitFor([] { return DesktopHasHtmlHandler(); }, 10000);
}

HtmlHandlerInstalled::~HtmlHandlerInstalled() {
  const QString folder = ApplicationsFolder(qEnvironmentVariable("XDG_DATA_HOME"));
  QFile::remove(folder + "/" + kEntryName);
  QFile::remove(folder + "/mimeinfo.cache");
}

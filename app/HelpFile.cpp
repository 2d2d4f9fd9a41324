#include "app/HelpFile.h"

#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/Language.h"
#include "app/ResString.h"
#include "platform/help/HtmlHelp.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
constexpr uint16_t kErrorNoHelpFile = 8;
}  // namespace

QString HelpFilePathFor(const QString& languageCode) {
  return QCoreApplication::applicationDirPath() + "/../share/pictavo/Vardeno" + languageCode + ".html";
}

// The folder of the help path stands in for the current directory: a program started from a
// desktop menu has no meaningful one.
void OpenHelpFile(const QString& helpFilePath) {
  QString path = helpFilePath;
  if (!FileExists(path)) {
    path = QFileInfo(helpFilePath).path() + "/Vardeno" + kFallbackLanguage + ".html";
    if (!FileExists(path)) {
      ReportError(ErrorCode(kErrorNoHelpFile));
      return;
    }
  }
  OpenHtmlPage(path, LoadResString(kAppTitleStringId));
}

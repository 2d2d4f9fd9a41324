/*
 * Finds the HTML page for a request's model and language and opens it in the help viewer.
 * WebInfoPage tries the model's page first and then the index in the same language, while
 * ShowWebInformation turns an empty result into 0. Pages are looked up in a folder relative to the
 * program's own directory.
 */
#include "platform/webinfo/WebInfo.h"

#include "platform/help/HtmlHelp.h"
#include "platform/resources/ResourceLibrary.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kAppTitleStringId = 5046;
// Ordered by language number less one: number 2 reads entry 1, "409".
const std::array<const char*, kWebInfoLanguages> kLanguageCodes = {"411", "409", "40C", "410", "407", "40A", "804", "412", "419"};

// The model as text: at most the field's 64 bytes, even when nothing ends it.
QString ModelOf(const WebInfoRequest& request) {
  const char* end = static_cast<const char*>(std::memchr(request.model, 0, sizeof request.model));
  const size_t length = end ? static_cast<size_t>(end - request.model) : sizeof request.model;
  return QString::fromLocal8Bit(request.model, static_cast<qsizetype>(length));
}

// The model's name is compared with the names of the pages that exist; it never becomes part
// of a path itself.
QString ShippedPage(const QDir& folder, const QString& wanted) {
  const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
  return pages.contains(wanted) ? folder.filePath(wanted) : QString();
}

}  // namespace

QString WebInfoLanguageCode(uint32_t language) {
  // Number 0 and numbers above 9 fall through to English; the lower bound also keeps `language -
  // 1` from wrapping around.
  if (language >= 1 && language <= kLanguageCodes.size()) return kLanguageCodes[language - 1];
  return kLanguageCodes[kWebInfoEnglish - 1];
}

QString DefaultWebInfoFolder() { return QCoreApplication::applicationDirPath() + "/../share/pictavo/webinfo"; }

QString WebInfoPage(const WebInfoRequest& request, const QString& pageFolder) {
  if (request.kind != kWebInfoModelPage) return {};
  const QDir folder(pageFolder);
  const QString language = WebInfoLanguageCode(request.language);
  const QString model = ModelOf(request);
  // A request without a model goes straight to the index.
  if (!model.isEmpty()) {
    const QString page = ShippedPage(folder, model + "." + language + ".html");
    if (!page.isEmpty()) return page;
  }
  // No other language is tried: without this index the answer is empty.
  return ShippedPage(folder, "index." + language + ".html");
}

int ShowWebInformation(const WebInfoRequest* request) {
  if (!request) return 0;
  const QString page = WebInfoPage(*request, DefaultWebInfoFolder());
  if (page.isEmpty()) return 0;
  const ResourceLibrary* library = CurrentResources();
  // Without a loaded resource library the application's name serves as the window title.
  OpenHtmlPage(page, library ? library->String(kAppTitleStringId) : QCoreApplication::applicationName());
  return 1;
}

#include "mainwnd/PrinterWebInfo.h"

#include "platform/webinfo/WebInfo.h"

#include <cstring>

namespace {
constexpr int kMakerPrefixLength = 6;
}  // namespace

// The request's language numbers are those the information pages know, read the other way.
uint32_t LanguageIndex(const QString& languageCode) {
  for (uint32_t index = 1; index <= kWebInfoLanguages; ++index) {
    if (WebInfoLanguageCode(index).compare(languageCode, Qt::CaseInsensitive) == 0) return index;
  }
  return kWebInfoEnglish;
}

WebInfoRequest MakeWebInfoRequest(const QString& driverName, const QString& languageCode, uint32_t owner) {
  WebInfoRequest request{};
  QString model = driverName.mid(kMakerPrefixLength);
  QByteArray bytes = model.toLocal8Bit();
  // Whole characters only: drop the last one until the text fits beside its end mark.
  while (bytes.size() >= static_cast<qsizetype>(sizeof request.model)) {
    model.chop(model.size() >= 2 && model.at(model.size() - 1).isLowSurrogate() ? 2 : 1);
    bytes = model.toLocal8Bit();
  }
  std::memcpy(request.model, bytes.constData(), static_cast<size_t>(bytes.size()));
  request.kind = kWebInfoModelPage;
  request.language = LanguageIndex(languageCode);
  request.owner = owner;
  return request;
}

#include "mainwnd/PrinterWebInfo.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kMakerPrefixLength = 6;
}  // namespace

uint32_t LanguageIndex(const QString& languageCode) {
  static const QStringList codes = {"411", "409", "40C", "410", "407", "40A", "804", "412", "419"};
  for (qsizetype i = 0; i < codes.size(); ++i) {
    if (codes[i].compare(languageCode, Qt::CaseInsensitive) == 0) return static_cast<uint32_t>(i + 1);
  }
  return 2;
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

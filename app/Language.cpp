/*
 * Chooses the language code that names the resource library and help file. GetLanguageCode tries
 * the driver's registry setting first, then the system locale mapped through the table, and falls
 * back to English. The table is built once, at first use, and shared from then on.
 */
#include "app/Language.h"

#include "app/FileUtils.h"
#include "app/SystemLocale.h"

#include <QStringList>

namespace {

std::vector<LcidLanguagePair> BuildTable() {
  const std::vector<std::pair<QString, QStringList>> groups = {
      {"411", {"411"}},
      {"409", {"409", "809", "C09", "1009", "1C09", "1409", "1809", "2009", "2809", "2C09"}},
      {"40C", {"40C", "80C", "C0C", "100C", "140C"}},
      {"410", {"410", "810"}},
      {"407", {"407", "807", "C07", "1007", "1407"}},
      {"40A", {"40A", "80A", "C0A", "100A", "140A", "180A", "1C0A", "200A", "240A", "280A", "2C0A", "300A",
               "340A", "380A", "3C0A", "400A", "440A", "480A", "4C0A", "500A"}},
      {"804", {"404", "804", "C04", "1004"}},
      {"412", {"412"}},
      {"419", {"419", "819"}},
  };
  std::vector<LcidLanguagePair> table;
  for (const auto& [code, keys] : groups) {
    for (const QString& key : keys) table.push_back({key, code});
  }
  // The empty pair marks the end: MapLcidToLanguage stops at it and returns the fallback.
  table.push_back({QString(), QString()});
  return table;
}

const QStringList kSupportedCodes = {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"};

}  // namespace

const std::vector<LcidLanguagePair>& LcidLanguageTable() {
  static const std::vector<LcidLanguagePair> table = BuildTable();
  return table;
}

bool IsSupportedLanguage(const QString& code) { return kSupportedCodes.contains(code, Qt::CaseInsensitive); }

QString MapLcidToLanguage(const QString& lcidText) {
  for (const LcidLanguagePair& pair : LcidLanguageTable()) {
    if (pair.code.isEmpty()) return kFallbackLanguage;
    if (pair.lcid.compare(lcidText, Qt::CaseInsensitive) == 0) return pair.code;
  }
  return kFallbackLanguage;
}

QString GetSystemLanguage() {
  // The number is written in lower-case hexadecimal without leading zeros, as the table expects
  // apart from case: 0x0C0C gives "c0c", which matches "C0C" and maps to "40C".
  const QString code = MapLcidToLanguage(QString::number(SystemDefaultLcid(), 16));
  return IsSupportedLanguage(code) ? code : kFallbackLanguage;
}

QString GetLanguageCode() {
  QString setting;
  ReadRegistryString(setting, RegistryRoot::LocalMachine, kDriverLocaleKey, kDriverLocaleValue, 260);
  // Only the last three characters count, so "0000040c" gives "40c". A missing or overlong value
  // leaves the setting empty, which is unsupported and leads to the system language.
  QString code = setting.right(3);
  if (!IsSupportedLanguage(code)) {
    code = GetSystemLanguage();
    if (!IsSupportedLanguage(code)) code = kFallbackLanguage;
  }
  // Library and help file names are matched by case on this system: "40c" must find Vardeno40C.
  return code.right(3).toUpper();
}

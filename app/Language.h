#pragma once

#include <QString>

#include <vector>

// The language of the resource library and the help file: a three-character hexadecimal code
// of one of nine languages, "409" (English) when nothing better is known.

struct LcidLanguagePair {
  QString lcid;  // hexadecimal locale identifier without leading zeros
  QString code;  // empty in the terminating pair
};

// Every locale identifier that maps to a supported language, group by group, ending with the
// terminating pair.
const std::vector<LcidLanguagePair>& LcidLanguageTable();

inline const QString kFallbackLanguage = QStringLiteral("409");
// The printer driver's language setting.
inline const QString kDriverLocaleKey = QStringLiteral("SOFTWARE\\Zarno\\MERU1");
inline const QString kDriverLocaleValue = QStringLiteral("LocaleInfo");

bool IsSupportedLanguage(const QString& code);
QString MapLcidToLanguage(const QString& lcidText);
// From the session's locale.
QString GetSystemLanguage();
// The driver's setting when it names a supported language, else the session's language.
QString GetLanguageCode();

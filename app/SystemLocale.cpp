/*
 * Maps the POSIX locale name found in the environment to a numeric locale identifier.
 * SystemDefaultLcid picks the variable and hands its value to LcidOfPosixLocale, which looks for
 * the language-territory pair first and for the language alone after that. Both tables are built
 * on first use and only read from then on.
 */
#include "app/SystemLocale.h"

#include <QHash>

namespace {

// Language-territory pairs and the identifiers of their locales.
const QHash<QString, uint32_t>& TerritoryTable() {
  // Keys need a lower-case language and an upper-case territory, the form LcidOfPosixLocale
  // builds; a key spelled otherwise would not be found.
  static const QHash<QString, uint32_t> table = {
      {"ja_JP", 0x411}, {"en_US", 0x409}, {"en_GB", 0x809}, {"en_AU", 0xC09}, {"en_CA", 0x1009},
      {"en_NZ", 0x1409}, {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_JM", 0x2009}, {"en_BZ", 0x2809},
      {"en_TT", 0x2C09}, {"en_IN", 0x4009}, {"en_SG", 0x4809}, {"fr_FR", 0x40C}, {"fr_BE", 0x80C},
      {"fr_CA", 0xC0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"it_IT", 0x410}, {"it_CH", 0x810},
      {"de_DE", 0x407}, {"de_CH", 0x807}, {"de_AT", 0xC07}, {"de_LU", 0x1007}, {"de_LI", 0x1407},
      {"es_ES", 0xC0A}, {"es_MX", 0x80A}, {"es_GT", 0x100A}, {"es_CR", 0x140A}, {"es_PA", 0x180A},
      {"es_DO", 0x1C0A}, {"es_VE", 0x200A}, {"es_CO", 0x240A}, {"es_PE", 0x280A}, {"es_AR", 0x2C0A},
      {"es_EC", 0x300A}, {"es_CL", 0x340A}, {"es_UY", 0x380A}, {"es_PY", 0x3C0A}, {"es_BO", 0x400A},
      {"es_SV", 0x440A}, {"es_HN", 0x480A}, {"es_NI", 0x4C0A}, {"es_PR", 0x500A}, {"es_US", 0x540A},
      {"ko_KR", 0x412}, {"zh_TW", 0x404}, {"zh_CN", 0x804}, {"zh_HK", 0xC04}, {"zh_SG", 0x1004},
      {"zh_MO", 0x1404}, {"ru_RU", 0x419}, {"ru_MD", 0x819}, {"nl_NL", 0x413}, {"nl_BE", 0x813},
      {"pt_BR", 0x416}, {"pt_PT", 0x816}, {"sv_SE", 0x41D}, {"pl_PL", 0x415}, {"cs_CZ", 0x405},
      {"da_DK", 0x406}, {"fi_FI", 0x40B}, {"nb_NO", 0x414}, {"el_GR", 0x408}, {"hu_HU", 0x40E},
      {"tr_TR", 0x41F}, {"uk_UA", 0x422},
  };
  return table;
}

// A language's main identifier, for a language without (or with an unknown) territory.
const QHash<QString, uint32_t>& LanguageTable() {
  // A language missing here gives 0 for every territory the other table does not list. For
  // example, en_NG has no pair entry and gets 0x409 from "en".
  static const QHash<QString, uint32_t> table = {
      {"ja", 0x411}, {"en", 0x409}, {"fr", 0x40C}, {"it", 0x410}, {"de", 0x407}, {"es", 0xC0A},
      {"ko", 0x412}, {"zh", 0x804}, {"ru", 0x419}, {"nl", 0x413}, {"pt", 0x416}, {"sv", 0x41D},
      {"pl", 0x415}, {"cs", 0x405}, {"da", 0x406}, {"fi", 0x40B}, {"nb", 0x414}, {"el", 0x408},
      {"hu", 0x40E}, {"tr", 0x41F}, {"uk", 0x422},
  };
  return table;
}

}  // namespace

uint32_t LcidOfPosixLocale(const QString& locale) {
  // language[_territory][.codeset][@modifier]
  QString name = locale.section('.', 0, 0).section('@', 0, 0);
  // The codeset and modifier are already cut off, so "C.UTF-8" ends here too.
  if (name.isEmpty() || name == "C" || name == "POSIX") return 0;
  const QString language = name.section('_', 0, 0).toLower();
  const QString territory = name.section('_', 1, 1).toUpper();
  // Without a territory the key is "de_" or the like, which no entry has, so the lookup falls
  // through to the language.
  const auto pair = TerritoryTable().constFind(language + '_' + territory);
  if (pair != TerritoryTable().constEnd()) return *pair;
  return LanguageTable().value(language, 0);
}

uint32_t SystemDefaultLcid() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    // The first variable with a value decides, even when its locale is unknown: LC_ALL=C with
    // LANG=de_DE gives 0, not 0x407.
    if (!value.isEmpty()) return LcidOfPosixLocale(value);
  }
  return 0;
}

/*
 * Checks how the program settles on a language code. A session locale such as de_AT becomes a
 * Windows locale identifier, which is mapped to one of the supported languages, with 409 as the
 * answer when none fits. A driver setting in the registry takes precedence over the session when
 * it names a supported language. Locale variables and the key file are shared by the process, so
 * the fixture clears them after each test.
 */
#include "app/Language.h"
#include "app/SystemLocale.h"

#include "platform/registry/Registry.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Sets the session locale and the driver's language setting for one test.
class LanguageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
    QFile::remove(DriverKeyFile());
  }
  static QString DriverKeyFile() { return RegistryRootFolder() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Zarno/MERU1.reg"; }
  static void SetDriverLocale(const QByteArray& value) {
    // The entry is placed second so that it has to be found by its name and not by its position.
    testenv::WriteTextFile(DriverKeyFile(), "Other=1\nLocaleInfo=" + value + "\n");
  }
  // Clears all three variables first, because one left over with a higher rank would hide the
  // value set here.
  static void SetLocale(const char* variable, const char* value) {
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
    qputenv(variable, value);
  }
};

TEST_F(LanguageTest, TableHoldsEveryGroupInOrderAndEndsWithTheTerminator) {
  const auto& table = LcidLanguageTable();
  // The count includes the closing entry with an empty code; the fixed indexes below depend on
  // this size.
  ASSERT_EQ(table.size(), 51u);
  EXPECT_EQ(table.front().lcid, "411");
  EXPECT_EQ(table[1].lcid, "409");
  EXPECT_EQ(table[11].lcid, "40C");
  EXPECT_TRUE(table.back().code.isEmpty());
  EXPECT_EQ(table[table.size() - 2].lcid, "819");
}

TEST_F(LanguageTest, LocaleIdentifiersMapToTheirPrimaryLanguage) {
  // Identifiers of one language share their low ten bits: c0c and 40C both end in 00C there, so
  // c0c gives French. 413 is a valid identifier, but its language is not supported, and it ends at
  // 409 like an empty text.
  const std::pair<const char*, const char*> cases[] = {
      {"c0c", "40C"}, {"C07", "407"}, {"404", "804"}, {"1004", "804"}, {"500a", "40A"},
      {"819", "419"}, {"2c09", "409"}, {"413", "409"}, {"", "409"},    {"0", "409"},
  };
  for (const auto& [lcid, code] : cases) EXPECT_EQ(MapLcidToLanguage(lcid), code) << lcid;
  EXPECT_TRUE(IsSupportedLanguage("40c"));
  EXPECT_FALSE(IsSupportedLanguage("413"));
  EXPECT_FALSE(IsSupportedLanguage(""));
}

TEST_F(LanguageTest, PosixLocalesGiveLocaleIdentifiers) {
  // Encoding and modifier after the dot or @ play no part. A region without an entry falls back to
  // its language, so de_BE gives 407 like plain de, and unknown names give 0.
  const std::pair<const char*, uint32_t> cases[] = {
      {"de_AT.UTF-8", 0xC07}, {"zh_TW.UTF-8", 0x404}, {"nl_NL", 0x413}, {"fr_CA.utf8@euro", 0xC0C},
      {"de", 0x407},          {"de_BE.UTF-8", 0x407}, {"C", 0},         {"POSIX", 0},
      {"C.UTF-8", 0},         {"xx_YY", 0},
  };
  for (const auto& [locale, lcid] : cases) EXPECT_EQ(LcidOfPosixLocale(locale), lcid) << locale;
}

TEST_F(LanguageTest, SessionLocaleIsReadFromLcAllThenLcMessagesThenLang) {
  SetLocale("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(GetSystemLanguage(), "411");
  // Set directly and not through SetLocale, so that LANG stays in place and has to be outranked.
  qputenv("LC_MESSAGES", "ru_RU.UTF-8");
  EXPECT_EQ(GetSystemLanguage(), "419");
  qputenv("LC_ALL", "ko_KR.UTF-8");
  EXPECT_EQ(GetSystemLanguage(), "412");
  SetLocale("LANG", "nl_NL.UTF-8");
  EXPECT_EQ(GetSystemLanguage(), "409");
}

TEST_F(LanguageTest, DriverSettingWinsWhenItNamesASupportedLanguage) {
  SetLocale("LANG", "de_AT.UTF-8");
  EXPECT_EQ(GetLanguageCode(), "407");  // no setting: the session's language

  // The 0x prefix, the leading zero and the case of the digits make no difference: 0x040c is read
  // as 40C.
  SetDriverLocale("0x040c");
  EXPECT_EQ(GetLanguageCode(), "40C");
  SetDriverLocale("0x040C");
  EXPECT_EQ(GetLanguageCode(), "40C");

  SetLocale("LANG", "en_GB.UTF-8");
  SetDriverLocale("0809");
  EXPECT_EQ(GetLanguageCode(), "409");

  SetLocale("LANG", "zh_TW.UTF-8");
  // An empty setting counts as none, so the session's zh_TW decides: 404, and from there 804.
  SetDriverLocale("");
  EXPECT_EQ(GetLanguageCode(), "804");
}

}  // namespace

/*
 * Checks the reading and writing of INI-style profiles, both through the calls that take a file
 * path and through the document class. Most tests write exact bytes to a temporary file, then
 * compare single values or the whole file afterwards. Together they fix the rules for matching,
 * trimming and quoting, the limits on what is read or stored, and the promise that a refused write
 * leaves the file as it was.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/base/NativeName.h"
#include "platform/profile/ProfileDocument.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Takes raw bytes, not a QString, so that tests can store broken encodings and NUL bytes exactly
// as given.
QString ProfileWith(const QByteArray& content) {
  const QString path = testenv::MakeTempDir("profile") + "/test.ini";
  testenv::WriteTextFile(path, content);
  return path;
}

TEST(PrivateProfile, SectionsAndKeysMatchWithoutCaseAndTheFirstMatchWins) {
  // Blanks around the name and value and one pair of surrounding quotes are dropped on reading.
  // The second [ENV] is not merged into the first, so its Other stays out of reach and the
  // fallback is returned.
  const QString path = ProfileWith(
      "[Env]\nMode = first \nmode=second\n[ENV]\nOther=hidden\n[View]\nKey=\"quoted value\"\n");
  EXPECT_EQ(GetPrivateProfileString("ENV", "MODE", "x", 260, path), "first");
  EXPECT_EQ(GetPrivateProfileString("env", "other", "fallback", 260, path), "fallback");
  EXPECT_EQ(GetPrivateProfileString("view", "key", "", 260, path), "quoted value");
  EXPECT_EQ(GetPrivateProfileString("Missing", "Key", "fallback", 260, path), "fallback");
  EXPECT_EQ(GetPrivateProfileString("Env", "Mode", "", 260, "/nonexistent/file.ini"), "");
}

TEST(PrivateProfile, ValuesAreCutToTheBufferCapacity) {
  const QString path = ProfileWith("[S]\nLong=" + QByteArray(400, 'a') + "\n");
  // The capacity counts a terminating NUL, as for a C buffer: 260 leaves room for 259 characters,
  // and 10 for 9.
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "", 260, path).size(), 259);
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "", 10, path), "aaaaaaaaa");
}

TEST(PrivateProfile, IntegersReadTheLeadingNumber) {
  struct Case {
    QByteArray stored;
    int expected;
  };
  // Reading stops at the first character that is no digit, so 0x10 gives 0. Text without a number
  // also gives 0; the default of 99 is for an empty or missing value only. 4294967297 is 2^32 + 1
  // and wraps round to 1.
  const Case cases[] = {
      {"42", 42},     {"  42abc", 42}, {"-1", -1},       {"+7", 7},   {"abc", 0},
      {"0x10", 0},    {"", 99},        {"4294967297", 1}, {"-0", 0},
  };
  for (const Case& c : cases) {
    const QString path = ProfileWith("[S]\nN=" + c.stored + "\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "N", 99, path), c.expected) << c.stored.constData();
  }
  EXPECT_EQ(GetPrivateProfileInt("S", "Missing", 99, ProfileWith("[S]\n")), 99);
}

TEST(PrivateProfile, WritingKeepsOtherLinesAndAddsMissingSections) {
  const QString path = ProfileWith("; comment\n[A]\nx=1\nline without equals\n[B]\ny=2\n");
  // Matches the existing x without regard to case and replaces only its value, so the name keeps
  // its stored spelling. A new key goes to the end of its section, before [B], and a new section
  // to the end of the file.
  ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", path));
  ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", path));
  ASSERT_TRUE(WritePrivateProfileString("C", "w", "4", path));
  EXPECT_EQ(testenv::ReadTextFile(path),
            "; comment\n[A]\nx=10\nline without equals\nz=3\n[B]\ny=2\n[C]\nw=4\n");
}

TEST(PrivateProfile, GarbageAndBrokenEncodingReadWithoutHarm) {
  QByteArray garbage;
  // 7919 is odd, so the product runs through all 256 byte values before repeating; 4096 steps give
  // each of them 16 times.
  for (int i = 0; i < 4096; ++i) garbage.append(static_cast<char>((i * 7919) % 256));
  // A literal with its length, so that the NUL and what follows it really are in the file.
  const QByteArray nulValue("\n[S]\nK=caf\xe9\x00tail\n", 17);
  const QString path = ProfileWith(garbage + nulValue);
  ASSERT_TRUE(testenv::ReadTextFile(path).endsWith(QByteArray("\x00tail\n", 6)));
  // Read byte for byte (a stored path may be a name that is no valid UTF-8), shown with U+FFFD.
  const QString value = GetPrivateProfileString("S", "K", "", 260, path);
  // The value ends at the NUL, so "tail" is not part of it.
  EXPECT_EQ(NativeName(value), QByteArray("caf\xe9"));
  EXPECT_EQ(DisplayName(value), QString("caf") + QChar(0xFFFD));
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, path), 0);
}

TEST(PrivateProfile, WrittenValuesReadBackAsTheyAre) {
  // Reading trims blanks and strips quotes, so values that have their own at the ends survive only
  // if the writer protects them. Others look like a section header or contain a second equals
  // sign.
  const QString values[] = {
      " leading blank", "trailing blank ", "\tedge tab\t", "\"quoted at both ends\"", "'single quoted'",
      "\" quoted and blank \"", "[LAUNINFO]", "a=b; c", "\"", "middle \"quote\" only",
  };
  const QString path = ProfileWith("[S]\n");
  for (const QString& value : values) {
    ASSERT_TRUE(WritePrivateProfileString("S", "K", value, path)) << value.toStdString();
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", 260, path), value) << value.toStdString();
  }
}

TEST(PrivateProfile, ValuesNoLineCanHoldAreRefused) {
  // Written as it is, a line break would end the value and turn the rest into a key or section of
  // its own, here a SORTMODE entry. A NUL would cut the value short on reading.
  const QString values[] = {
      "/x\nSORTMODE=3", "/x\rSORTMODE=3", "/x\r\nSORTMODE=3", "/x\n[Other]\nK=forged", QString("/x") + QChar(0) + "y",
  };
  const QByteArray before = "[S]\nK=kept\n";
  const QString path = ProfileWith(before);
  for (const QString& value : values) {
    EXPECT_FALSE(WritePrivateProfileString("S", "K", value, path)) << value.toStdString();
    EXPECT_EQ(testenv::ReadTextFile(path), before);
    ProfileDocument document;
    EXPECT_FALSE(document.Set("S", "K", value));
    // A refused value must not leave its section or key behind in the document either.
    EXPECT_TRUE(document.Serialise().isEmpty());
  }
}

TEST(PrivateProfile, FilesThatAreNoSmallRegularFilesAreUnreadable) {
  const QString folder = testenv::MakeTempDir("unreadable");
  const QString fifo = folder + "/fifo.ini";
  const QString huge = folder + "/huge.ini";
  // Opening a FIFO for reading normally blocks until a writer appears, so the read must turn it
  // down without waiting.
  ASSERT_TRUE(testenv::MakeFifo(fifo));
  ASSERT_TRUE(testenv::WriteSparseFile(huge, "[S]\nK=found\n", qint64{64} << 20));

  for (const QString& path : {fifo, huge, folder}) {
    EXPECT_FALSE(ProfileDocument::Read(path).has_value()) << path.toStdString();
    EXPECT_EQ(GetPrivateProfileString("S", "K", "fallback", 260, path), "fallback");
  }
  // Cut to 64 bytes, the same file is readable, which shows that its size was the reason. The
  // profile text takes only the first 12 bytes and survives the cut.
  ASSERT_TRUE(QFile::resize(huge, 64));
  EXPECT_EQ(GetPrivateProfileString("S", "K", "fallback", 260, huge), "found");
}

TEST(PrivateProfile, SavingReplacesTheFileInOneStep) {
  const QString folder = testenv::MakeTempDir("atomic");
  const QString path = folder + "/settings.ini";
  testenv::WriteTextFile(path, "[Old]\nk=v\n");
  ProfileDocument document;
  // The document starts empty and never reads the old file, so saving replaces the whole content
  // and [Old] disappears.
  document.Set("New", "k", "v");
  ASSERT_TRUE(document.Save(path));
  EXPECT_EQ(testenv::ReadTextFile(path), "[New]\nk=v\n");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"settings.ini"});

  // Save does not create a missing folder; it reports the failure.
  EXPECT_FALSE(document.Save(folder + "/missing/settings.ini"));
}

}  // namespace

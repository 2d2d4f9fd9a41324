/*
 * Checks the two-way mapping between a file name's raw bytes and the QString that carries it.
 * NameFromNative and NativeName must undo each other exactly, while DisplayName gives a readable
 * form that may lose differences. One table feeds both the string checks and a real folder, whose
 * files are created by raw bytes, then listed and read back.
 */
#include "platform/base/NativeName.h"

#include "platform/base/RegularFile.h"
#include "platform/shell/FolderEntries.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct NameCase {
  const char* what;
  QByteArray bytes;
  QString shown;
};

// Each byte outside a valid sequence shows as one U+FFFD of its own: ED A0 80 gives three.
const NameCase kNames[] = {
    {"plain ASCII", "photo.jpg", "photo.jpg"},
    {"valid UTF-8", "caf\xc3\xa9 \xe6\x97\xa5.jpg", QStringLiteral("caf\u00e9 \u65e5.jpg")},
    {"Latin-1 bytes", "bad\xff\xfe.jpg", QStringLiteral("bad\uFFFD\uFFFD.jpg")},
    {"U+FFFD spelled out is a name of its own", "bad\xef\xbf\xbd.jpg", QStringLiteral("bad\uFFFD.jpg")},
    {"overlong slash", "a\xc0\xaf" "b", QStringLiteral("a\uFFFD\uFFFDb")},
    {"encoded surrogate", "\xed\xa0\x80x", QStringLiteral("\uFFFD\uFFFD\uFFFDx")},
    {"past U+10FFFF", "\xf4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
    {"cut-off sequence at the end", "x\xe6\x97", QStringLiteral("x\uFFFD\uFFFD")},
    // U+10080's low surrogate is DC80, the first escape: the pair must stay a pair.
    {"astral character beside an escape", "\xf0\x90\x82\x80\x80", QString::fromUcs4(U"\U00010080\uFFFD")},
    {"lone continuation bytes", "\x80\xbf", QStringLiteral("\uFFFD\uFFFD")},
};

TEST(NativeName, EveryByteSequenceComesBackAsItWasAndShowsReadably) {
  for (const NameCase& name : kNames) {
    SCOPED_TRACE(name.what);
    const QString text = NameFromNative(name.bytes);
    EXPECT_EQ(NativeName(text), name.bytes);
    EXPECT_EQ(DisplayName(text), name.shown);
    // A spelled-out U+FFFD encodes back to its own bytes EF BF BD and does not count; a stray FF
    // shows the same but does.
    EXPECT_EQ(HasUndecodableBytes(text), name.bytes != name.shown.toUtf8());
  }
}

TEST(NativeName, TwoNamesThatLookAlikeStayTwoFiles) {
  const QByteArray odd("bad\xff.jpg"), lookalike("bad\xef\xbf\xbd.jpg");
  EXPECT_NE(NameFromNative(odd), NameFromNative(lookalike));
  // The shown text is the same for both, so it cannot serve to find the file again.
  EXPECT_EQ(DisplayName(NameFromNative(odd)), DisplayName(NameFromNative(lookalike)));
}

// Every entry of a folder is listed, and each listed path opens the very file it came from,
// where Qt's own folder listing leaves such names out.
TEST(NativeName, ListedPathsOpenTheFilesTheyCameFrom) {
  const QString folder = testenv::MakeTempDir("native-names");
  for (const NameCase& name : kNames) {
    const QByteArray path = NativeName(folder) + "/" + name.bytes;
    // O_EXCL fails on an existing file, so no two cases can share one. The label written into it
    // identifies the file later.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    ASSERT_GE(fd, 0) << name.what;
    ASSERT_EQ(::write(fd, name.what, qstrlen(name.what)), qint64(qstrlen(name.what)));
    ::close(fd);
  }
  const std::vector<FolderEntry> entries = ListFolderEntries(folder);
  ASSERT_EQ(entries.size(), std::size(kNames));
  EXPECT_LT(QDir(folder).entryList(QDir::Files).size(), qsizetype(std::size(kNames)));
  for (const FolderEntry& entry : entries) {
    SCOPED_TRACE(DisplayName(entry.name).toStdString());
    EXPECT_TRUE(entry.regularFile);
    const std::optional<QByteArray> content = regular_file::ReadAll(entry.path);
    ASSERT_TRUE(content);
    bool matched = false;
    // Name and content must fit the same case, or the path opened another entry's file.
    for (const NameCase& name : kNames) matched = matched || (NativeName(entry.name) == name.bytes && *content == name.what);
    EXPECT_TRUE(matched);
  }
}

}  // namespace

/*
 * Checks the web-info request of the printer pages from three sides: the 76-byte record built from
 * a printer name, language code and owner, the choice of an HTML page for such a record, and the
 * generated pages themselves. PageFor fills a record by hand, so page selection can be tried with
 * values MakeWebInfoRequest would not be asked for. The last two tests read page files from disk,
 * one comparing the shipped pages with the PPDs in the source tree, the other running the page
 * generator on a small PPD of its own.
 */
#include "mainwnd/PrinterWebInfo.h"
#include "platform/webinfo/WebInfo.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PrinterWebInfo, LanguageIndexFollowsTheTableAndIgnoresCase) {
  // Index 2, the one for "409", doubles as the fallback. The code has to match as a whole apart
  // from case: "0409" and "40C " with its trailing space both fall back to 2 instead of being
  // trimmed.
  const std::pair<const char*, uint32_t> table[] = {
      {"411", 1}, {"409", 2}, {"40C", 3}, {"40c", 3}, {"410", 4}, {"407", 5}, {"40A", 6}, {"40a", 6},
      {"804", 7}, {"412", 8}, {"419", 9}, {"", 2},    {"413", 2}, {"0409", 2}, {"40C ", 2}};
  for (const auto& [code, index] : table) EXPECT_EQ(LanguageIndex(code), index) << code;
  for (uint32_t index = 1; index <= 9; ++index) EXPECT_EQ(LanguageIndex(WebInfoLanguageCode(index)), index);
  // Just outside 1 to 9, on both sides, the reverse lookup falls back to "409" as well.
  EXPECT_EQ(WebInfoLanguageCode(0), "409");
  EXPECT_EQ(WebInfoLanguageCode(10), "409");
}

TEST(PrinterWebInfo, TheRecordHoldsTheModelKindLanguageAndOwnerLittleEndian) {
  const WebInfoRequest request = MakeWebInfoRequest("Zarno PX-4400", "40C", 0x01020304);
  // The record is compared as raw bytes, so a change of field order, padding or width shows here
  // even if the code still compiles: 64 bytes of model and three 4-byte numbers make 76.
  unsigned char bytes[sizeof request];
  std::memcpy(bytes, &request, sizeof request);
  ASSERT_EQ(sizeof bytes, 76u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes)), "PX-4400");
  // "PX-4400" takes bytes 0 to 6; the rest of the field must be zero, not leftover memory.
  for (size_t i = 7; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // Kind 1, language 3 for "40C", then the owner 0x01020304 with its lowest byte first.
  const unsigned char tail[] = {1, 0, 0, 0, 3, 0, 0, 0, 4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(bytes + 64, tail, sizeof tail), 0);
}

TEST(PrinterWebInfo, ALongModelIsCutOnACharacterBoundaryAndAShortNameLeavesItEmpty) {
  // 70 bytes after the maker's word: a two-byte character straddles byte 63.
  const QString model = "PX-4400 " + QString(31, QChar(0x00E9));
  // 8 ASCII bytes and 31 characters of two bytes each: 8 + 62 = 70.
  ASSERT_EQ(model.toUtf8().size(), 70);
  const WebInfoRequest cut = MakeWebInfoRequest("Zarno " + model, "409", 0);
  const QByteArray kept(cut.model);
  EXPECT_LE(kept.size(), 63);
  // The 64-byte field keeps one byte for the ending zero, which leaves 63. After the 8 ASCII
  // bytes, 27 whole characters reach 8 + 54 = 62, and the next one would need 64.
  EXPECT_EQ(kept.size(), 62) << "byte 63 would split a character";
  EXPECT_TRUE(model.toUtf8().startsWith(kept));
  // Half a character would decode to a replacement character and encode back to different bytes,
  // so the round trip proves the cut is clean.
  EXPECT_EQ(QString::fromUtf8(kept).toUtf8(), kept);

  // The model is what follows the maker's word; with nothing after it the field has to start with
  // the ending zero.
  for (const char* shortName : {"", "Zarno", "Zarno "}) {
    const WebInfoRequest empty = MakeWebInfoRequest(shortName, "409", 0);
    EXPECT_EQ(empty.model[0], 0) << shortName;
  }
}

// The page a request opens, as a file name.
QString PageFor(const QByteArray& model, uint32_t language, uint32_t kind = 1) {
  WebInfoRequest request{};
  // Copies at most 64 bytes and adds no ending zero. Shorter models end through the zeroed record,
  // while a model of 64 bytes fills the field and has no end at all.
  std::memcpy(request.model, model.constData(), std::min<size_t>(model.size(), sizeof request.model));
  request.kind = kind;
  request.language = language;
  const QString page = WebInfoPage(request, DefaultWebInfoFolder());
  // An empty path means no page, and is passed on as an empty string so that a refused request can
  // be told from a file name.
  return page.isEmpty() ? QString() : QFileInfo(page).fileName();
}

TEST(PrinterWebInfo, TheModelIsLookedUpAmongTheShippedPagesNeverJoinedIntoAPath) {
  EXPECT_EQ(PageFor("PX-4400", 2), "PX-4400.409.html");
  EXPECT_EQ(PageFor("PX-2400", 1), "PX-2400.411.html");
  // A language outside the table changes the language to 409 but keeps the model's page; an
  // unknown model, below, does the reverse and gets the index in the language asked for.
  EXPECT_EQ(PageFor("PX-4400", 77), "PX-4400.409.html");
  EXPECT_EQ(PageFor("", 3), "index.40C.html");
  EXPECT_EQ(PageFor("PX-9999", 9), "index.419.html");
  EXPECT_EQ(PageFor("../../etc/passwd", 2), "index.409.html");
  // This path would lead to an existing page if the model were joined into a file name; getting
  // the index shows that it is not.
  EXPECT_EQ(PageFor("../webinfo/PX-4400", 2), "index.409.html");
  EXPECT_EQ(PageFor(QByteArray(64, 'X'), 2), "index.409.html") << "64 bytes without an end are read, no more";
  EXPECT_EQ(PageFor("PX-4400", 2, 2), QString()) << "kind 1 only";
}

// The choice texts of one option of a PPD ("*InputSlot Roll1/Roll 1: ..." gives "Roll 1").
QStringList PpdChoices(const QString& ppd, const QString& option) {
  QStringList texts;
  // With MultilineOption the ^ matches at every line start, so "*OpenUI *InputSlot/..." is passed
  // over: its line begins with another keyword. The text runs from the slash to the next colon.
  const QRegularExpression choice("^\\*" + option + " [^/:]+/([^:]+):", QRegularExpression::MultilineOption);
  QRegularExpressionMatchIterator matches = choice.globalMatch(QString::fromLatin1(testenv::ReadTextFile(ppd)));
  while (matches.hasNext()) texts << matches.next().captured(1);
  return texts;
}

TEST(PrinterWebInfo, EveryPageListsTheSourcesMediaAndRollWidthsItsPpdOffers) {
  const QDir ppds(QStringLiteral(PICTAVO_SOURCE_DIR) + "/printing/ppd");
  int pages = 0;
  for (const QString& name : ppds.entryList({"zarno-*.ppd"})) {
    const QString ppd = ppds.filePath(name);
    // Takes the part after the first '-', then after the first 'x', up to the dot:
    // "zarno-px4400.ppd" gives "4400" and so "PX-4400".
    const QString model = "PX-" + name.section('-', 1).section('x', 1).section('.', 0, 0);
    for (uint32_t language = 1; language <= 9; ++language) {
      const QString page = DefaultWebInfoFolder() + "/" + model + "." + WebInfoLanguageCode(language) + ".html";
      const QString html = QString::fromUtf8(testenv::ReadTextFile(page));
      ASSERT_FALSE(html.isEmpty()) << page.toStdString();
      ++pages;
      for (const char* option : {"InputSlot", "ZRMediaType", "ZRRollWidth"}) {
        for (const QString& text : PpdChoices(ppd, option))
          EXPECT_TRUE(html.contains("<li>" + text.toHtmlEscaped() + "</li>")) << page.toStdString() << ": " << text.toStdString();
      }
    }
  }
  // Three PPDs in nine languages. The count also fails the test if the folder lists no PPD, when
  // the loops above would check nothing.
  EXPECT_EQ(pages, 27);
}

// Texts of a description go into the pages as text: markup in a model's name shows as written.
TEST(PrinterWebInfo, ADescriptionsNamesAreEscapedInEveryPage) {
  const QString folder = testenv::MakeTempDir("webinfo");
  const QString ppd = folder + "/marked.ppd";
  testenv::WriteTextFile(ppd,
                         "*PPD-Adobe: \"4.3\"\n*Manufacturer: \"Zarno\"\n*NickName: \"Zarno PX-<9> & Co\"\n"
                         "*OpenUI *InputSlot/Source: PickOne\n*InputSlot Roll1/Roll <1>: \"\"\n*CloseUI: *InputSlot\n");
  // The generator gets the output folder first and the PPD after it. Its exit code is asserted
  // before the pages are read, so a failed run reports its own error output.
  QProcess tool;
  tool.start(QStringLiteral(PICTAVO_WEBINFO_PAGES_TOOL), {folder + "/pages", ppd});
  ASSERT_TRUE(tool.waitForFinished(30000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  const QString index = QString::fromUtf8(testenv::ReadTextFile(folder + "/pages/index.409.html"));
  // The file name carries the model's characters unescaped; escaping belongs to the HTML inside.
  const QString model = QString::fromUtf8(testenv::ReadTextFile(folder + "/pages/PX-<9> & Co.409.html"));
  ASSERT_FALSE(index.isEmpty());
  ASSERT_FALSE(model.isEmpty());
  for (const QString& html : {index, model}) {
    EXPECT_TRUE(html.contains("Zarno PX-&lt;9&gt; &amp; Co")) << html.toStdString();
    EXPECT_FALSE(html.contains("<9>")) << html.toStdString();
  }
  EXPECT_TRUE(model.contains("<li>Roll &lt;1&gt;</li>")) << model.toStdString();
}

}  // namespace

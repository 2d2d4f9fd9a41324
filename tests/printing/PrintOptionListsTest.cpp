/*
 * Builds option lists from a fake driver whose tables hold the names, records, flags and papers a
 * printer would report, and compares the resulting entries. A test fills the tables, calls a Build
 * method of PrintOptionLists and reads the list back; changing the tables between two calls shows
 * what is kept and what is read again, and read counters show when the driver was asked. For
 * papers, the source stored in the driver's values decides which paper table answers, so tests
 * switch it before building. The last test fills a combo box from a hand-made list.
 */
#include "printing/OptionCombo.h"
#include "printing/PrintOptionLists.h"
#include "tests/printing/FakeOptionDriver.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace zrpd;

constexpr int32_t kRoll = 1;
constexpr int32_t kSheet = 2;
constexpr int32_t kManual = 3;
constexpr WORD kA4 = DMPAPER_A4;
constexpr WORD kA3 = 8;
constexpr WORD kRollPaper = 0x200;

// Keeps the list's order, so comparisons against it also check where an entry was inserted. With
// enabledOnly, disabled entries are dropped, which leaves what a user could choose.
QStringList Names(const OptionList& list, bool enabledOnly = false) {
  QStringList names;
  for (const OptionEntry& entry : list) {
    if (!enabledOnly || entry.enabled) names << entry.name;
  }
  return names;
}

// Three sources: a roll that allows borderless printing and the user-defined size, a sheet
// feeder, and a manual feed whose flag record carries another source's id.
FakeOptionDriver PrinterWithSources() {
  FakeOptionDriver driver;
  driver.binNames = {"Roll", "Sheet", "Manual"};
  driver.bins = {kRoll, kSheet, kManual};
  // The third record sits in Manual's position but repeats Sheet's id. Matching by position would
  // give Manual 0x548; matching by id gives Manual 0, and Sheet must still keep the 0x50 of its
  // own record.
  driver.lists[kSourceFlags] =
      Records<SourceFlagsRecord>({{kRoll, {}, 0x548}, {kSheet, {}, 0x50}, {kSheet, {}, 0x548}});
  // Sheet is missing here, so it stays in the source list but ends up disabled.
  driver.lists[kAvailableSources] = Records<WORD>({kRoll, kManual});
  driver.values[kPaperSource] = kRoll;
  // The four inner lists run parallel: ids, names, sizes and flags of the same papers. Sizes are
  // in tenths of a millimetre: A4 is 2100 x 2970, and a 44 inch roll is 44 * 254 = 11176 wide.
  driver.papersBySource[kRoll] = {{kRollPaper, kA4, DMPAPER_USER},
                                  {"Roll 44 in", "A4", "User-defined size"},
                                  {{11176, 20000}, {2100, 2970}, {2000, 3000}},
                                  {0, 0, 0}};
  // The flag 0x8 marks the roll paper as reported but not usable from the sheet feeder.
  driver.papersBySource[kSheet] = {{kA4, kA3, kRollPaper}, {"A4", "A3", "Roll 44 in"},
                                   {{2100, 2970}, {2970, 4200}, {11176, 20000}}, {0, 0, 0x8}};
  return driver;
}

TEST(PrintOptionList2219, NamesAndRecordsFillTheEntries) {
  FakeOptionDriver driver;
  driver.lists[kMediaNames] = WideNames({"Glossy", "Matte"}, 128);
  driver.lists[kMediaType] = Records<MediaRecord>({{10, 0, 1}, {20, 0, 0}});
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildList2219(&driver));
  // Stops the test on a wrong size, so the indexing below cannot run past the list.
  ASSERT_EQ(lists.List2219().size(), 2u);
  EXPECT_EQ(Names(lists.List2219()), QStringList({"Glossy", "Matte"}));
  EXPECT_EQ(lists.List2219()[0].value, 10);
  EXPECT_EQ(lists.List2219()[0].flags, 1);
  EXPECT_EQ(lists.List2219()[1].value, 20);
  EXPECT_FALSE(lists.BuildList2219(nullptr));
}

// An odd element size: names start at even offsets and each stays inside its own element, even
// when it fills the element without a terminator.
TEST(PrintOptionList2219, OddElementSizeKeepsEachNameInsideItsElement) {
  FakeOptionDriver driver;
  driver.lists[kMediaNames] = WideNames({"ABCD", "EFGH"}, 8);
  // The names were laid out 8 bytes apart, at offsets 0 and 8. With a size of 9 the second element
  // starts at byte 9, which is odd for 16-bit characters, so it has to be read from 8. Four
  // characters fill those 8 bytes, and reading on for a terminator would run "ABCD" into "EFGH".
  driver.lists[kMediaNames].size = 9;
  driver.lists[kMediaNames].bytes.resize(18, 0);
  driver.lists[kMediaType] = Records<MediaRecord>({{1, 0, 0}, {2, 0, 0}});
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildList2219(&driver));
  EXPECT_EQ(Names(lists.List2219()), QStringList({"ABCD", "EFGH"}));
}

// Lists read into buffers sized by another list's count: when the counts disagree the build
// fails before reading, so a driver that writes its own count cannot write past the buffer.
TEST(PrintOptionLists, CountsThatDisagreeFailBeforeAnyRead) {
  FakeOptionDriver driver = PrinterWithSources();
  // The mismatches are one media name against two records, one roll width name against two widths,
  // four flag records against three sources, and four paper flags against three papers.
  driver.lists[kMediaNames] = WideNames({"Glossy"}, 128);
  driver.lists[kMediaType] = Records<MediaRecord>({{10, 0, 1}, {20, 0, 0}});
  driver.lists[kRollWidthNames] = WideNames({"24 in"}, 64);
  driver.lists[kRollWidth] = Records<int32_t>({24, 44});
  driver.lists[kSourceFlags] = Records<SourceFlagsRecord>({{kRoll, {}, 0x548}, {kSheet, {}, 0x50}, {kManual, {}, 0},
                                                           {9, {}, 0}});
  driver.papersBySource[kRoll].flags.push_back(0);
  PrintOptionLists lists;
  EXPECT_FALSE(lists.BuildList2219(&driver));
  EXPECT_FALSE(lists.BuildList2225(driver, true));
  EXPECT_FALSE(lists.BuildSources(driver, true));
  EXPECT_FALSE(lists.BuildPaperList(driver, true));
  // Both halves of the media and roll width pairs must be unread, so comparing the counts after
  // fetching one half would already fail here.
  for (const int32_t item : {kMediaNames, kMediaType, kRollWidthNames, kRollWidth, kSourceFlags, kPaperFlags})
    EXPECT_EQ(driver.listReads[item], 0) << std::hex << item;
}

TEST(PrintOptionList2221, RecordsSmallerThanTheirStrideAreRefused) {
  FakeOptionDriver driver;
  QualityRecord fine{8, {}};
  const QString name = "Fine";
  // QString::size counts 16-bit units, hence the factor 2: "Fine" copies 8 bytes. The rest of the
  // field is zero from the initialisation and ends the name.
  std::memcpy(fine.name, name.utf16(), name.size() * 2);
  driver.lists[kPrintQuality] = Records<QualityRecord>({fine, {2048, {}}});
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildList2221(driver));
  // A record with an empty name still becomes an entry, so positions and values stay in step with
  // the driver's records.
  EXPECT_EQ(Names(lists.List2221()), QStringList({"Fine", ""}));
  EXPECT_EQ(lists.List2221()[1].value, 2048);

  driver.lists[kPrintQuality].size = 100;
  EXPECT_FALSE(lists.BuildList2221(driver));
  // The one read is that of the successful build above; a record size that is too small is refused
  // before the data is fetched.
  EXPECT_EQ(driver.listReads[kPrintQuality], 1);
  driver.lists[kPrintQuality].count = 0;
  EXPECT_FALSE(lists.BuildList2221(driver));
}

TEST(PrintOptionSources, FlagsByMatchingIdAndAvailability) {
  FakeOptionDriver driver = PrinterWithSources();
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildSources(driver, true));
  EXPECT_EQ(Names(lists.Sources()), QStringList({"Roll", "Sheet", "Manual"}));
  EXPECT_EQ(lists.SourceFlags(kRoll), 0x548);
  EXPECT_EQ(lists.SourceFlags(kSheet), 0x50);
  EXPECT_EQ(lists.SourceFlags(kManual), 0) << "its record names another source";
  // An id that no source has answers 0, just like a source without flags, so callers cannot tell
  // the two apart by this value.
  EXPECT_EQ(lists.SourceFlags(77), 0);
  EXPECT_EQ(Names(lists.Sources(), true), QStringList({"Roll", "Manual"}));

  // Availability only: a failed or empty answer keeps the enabled flags as they were.
  driver.lists[kAvailableSources] = Records<WORD>({});
  EXPECT_FALSE(lists.BuildSources(driver, false));
  EXPECT_EQ(Names(lists.Sources(), true), QStringList({"Roll", "Manual"}));
  driver.lists[kAvailableSources] = Records<WORD>({kSheet});
  // With false, the sources are kept and just their availability is renewed: Sheet becomes
  // enabled, while Roll and Manual, now missing from the answer, are disabled.
  EXPECT_TRUE(lists.BuildSources(driver, false));
  EXPECT_EQ(Names(lists.Sources(), true), QStringList({"Sheet"}));
}

TEST(PrintOptionList2225, ReadOnlyWhenEmptyOrAfterAPrinterChange) {
  FakeOptionDriver driver;
  driver.lists[kRollWidthNames] = WideNames({"24 in", "44 in"}, 64);
  driver.lists[kRollWidth] = Records<int32_t>({24, 44});
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildList2225(driver, false));
  EXPECT_EQ(Names(lists.List2225()), QStringList({"24 in", "44 in"}));
  EXPECT_EQ(lists.List2225()[1].value, 44);
  driver.lists[kRollWidthNames] = WideNames({"17 in"}, 64);
  driver.lists[kRollWidth] = Records<int32_t>({17});
  // The driver now reports one width, but a list that already has entries succeeds without asking
  // again, so both old entries remain. Callers must pass true after changing the printer or they
  // show the previous printer's widths.
  EXPECT_TRUE(lists.BuildList2225(driver, false));
  EXPECT_EQ(lists.List2225().size(), 2u);
  EXPECT_TRUE(lists.BuildList2225(driver, true));
  EXPECT_EQ(Names(lists.List2225()), QStringList({"17 in"}));
}

TEST(PrintOptionPapers, CacheGrowsPerSourceAndReusesProcessedSources) {
  FakeOptionDriver driver = PrinterWithSources();
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildSources(driver, true));
  ASSERT_TRUE(lists.BuildPaperList(driver, true));
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"Roll 44 in", "A4", "User-defined size"}));

  driver.values[kPaperSource] = kSheet;
  ASSERT_TRUE(lists.BuildPaperList(driver, false));
  // A3 joins at its position in the sheet feeder's list; the roll paper stays known but is not
  // usable from the sheet feeder.
  EXPECT_EQ(Names(lists.Papers()), QStringList({"Roll 44 in", "A3", "A4", "User-defined size"}));
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"A3", "A4"}));

  driver.values[kPaperSource] = kRoll;
  // Taken as a baseline, because the two builds above have already read names.
  const int namesRead = driver.capabilityReads[DC_PAPERNAMES];
  ASSERT_TRUE(lists.BuildPaperList(driver, false));
  EXPECT_EQ(driver.capabilityReads[DC_PAPERNAMES], namesRead) << "a processed source is answered from the cache";
  // The usable papers are worked out anew from the cached data of the current source, so A3 is
  // disabled again although it stays known.
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"Roll 44 in", "A4", "User-defined size"}));

  // Passing true drops the cache and starts with the current source alone. A3, known just from the
  // sheet feeder, disappears, and the sheet feeder has to be read again when it is next chosen.
  ASSERT_TRUE(lists.BuildPaperList(driver, true));
  EXPECT_EQ(lists.ProcessedSources(), std::vector<int32_t>({kRoll}));
  EXPECT_EQ(Names(lists.Papers()), QStringList({"Roll 44 in", "A4", "User-defined size"}));
}

// A paper's flags belong to the source that reported them: a paper usable from the first source
// but flagged for the second is not offered for the second, and one flagged for the first
// becomes usable when the second lists it without the flag.
TEST(PrintOptionPapers, FlagsAreKeptPerSource) {
  FakeOptionDriver driver = PrinterWithSources();
  // The flags are crossed: the roll rules out A4, and the sheet feeder below rules out the roll
  // paper. A single flag per paper would give a wrong answer for one of the two.
  driver.papersBySource[kRoll].flags = {0, 0x8, 0};
  driver.papersBySource[kSheet] = {{kA4, kRollPaper}, {"A4", "Roll 44 in"}, {{2100, 2970}, {11176, 20000}}, {0, 0x8}};
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildPaperList(driver, true));
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"Roll 44 in", "User-defined size"}));
  driver.values[kPaperSource] = kSheet;
  ASSERT_TRUE(lists.BuildPaperList(driver, false));
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"A4"}));
  driver.values[kPaperSource] = kRoll;
  ASSERT_TRUE(lists.BuildPaperList(driver, false));
  // The sheet feeder's unflagged A4 must not have overwritten the flag that the roll reported for
  // it.
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"Roll 44 in", "User-defined size"}));
}

TEST(PrintOptionPapers, AFailedReadLeavesTheSourceToBeReadAgain) {
  FakeOptionDriver driver = PrinterWithSources();
  // Three ids but no sizes make the read fail part of the way through.
  driver.papersBySource[kRoll].sizes.clear();
  PrintOptionLists lists;
  EXPECT_FALSE(lists.BuildPaperList(driver, true));
  // A source recorded as processed here would be answered from an incomplete cache by the next
  // build, which passes false and relies on this source being read again.
  EXPECT_TRUE(lists.ProcessedSources().empty());
  driver.papersBySource[kRoll].sizes = {{11176, 20000}, {2100, 2970}, {2000, 3000}};
  ASSERT_TRUE(lists.BuildPaperList(driver, false));
  EXPECT_EQ(Names(lists.Papers(), true), QStringList({"Roll 44 in", "A4", "User-defined size"}));
  // Without a current source there is nothing to choose papers by, so the build fails even though
  // the roll is already cached.
  driver.values.erase(kPaperSource);
  EXPECT_FALSE(lists.BuildPaperList(driver, false));
}

// The user-defined size is offered only while the current source allows it, and comes back
// with a source that does.
TEST(PrintOptionPapers, UserSizeFollowsTheSourceAndSetPaperCarriesItsSize) {
  FakeOptionDriver driver = PrinterWithSources();
  // The sheet feeder reports the user-defined size without a flag, so the paper list alone would
  // offer it and the source rule is what has to remove it.
  driver.papersBySource[kSheet].ids.push_back(DMPAPER_USER);
  driver.papersBySource[kSheet].names << "User-defined size";
  driver.papersBySource[kSheet].sizes.push_back({2000, 3000});
  driver.papersBySource[kSheet].flags.push_back(0);
  PrintOptionLists lists;
  ASSERT_TRUE(lists.BuildSources(driver, true));
  driver.values[kPaperSource] = kSheet;
  ASSERT_TRUE(lists.BuildPaperList(driver, true));
  // Runs after the paper list is built, since it corrects the enabled state found there. Sheet's
  // flags 0x50 do not allow the size, while Roll's 0x548 do.
  lists.ApplyUserSizeRule(kSheet);
  EXPECT_FALSE(Names(lists.Papers(), true).contains("User-defined size"));
  driver.values[kPaperSource] = kRoll;
  ASSERT_TRUE(lists.BuildPaperList(driver, false));
  lists.ApplyUserSizeRule(kRoll);
  EXPECT_TRUE(Names(lists.Papers(), true).contains("User-defined size"));

  // The user-defined size is sent with the dimensions cached from the driver. A4 is sent with
  // zeros, because its id already fixes the size and the 2000 x 3000 of the call before must not
  // linger.
  ASSERT_TRUE(lists.SetPaper(driver, DMPAPER_USER));
  EXPECT_EQ(driver.lastPaper.id, DMPAPER_USER);
  EXPECT_EQ(driver.lastPaper.width, 2000);
  EXPECT_EQ(driver.lastPaper.length, 3000);
  ASSERT_TRUE(lists.SetPaper(driver, kA4));
  EXPECT_EQ(driver.lastPaper.width, 0);
  EXPECT_EQ(driver.lastPaper.length, 0);
  driver.devMode = false;
  EXPECT_FALSE(lists.SetPaper(driver, kA4));
}

TEST(FillCombo, KeepsTheSelectedValueOrFallsBackToTheFirstEntry) {
  // C and "C again" share the value 3, so the text shows which of two equal entries was picked.
  OptionList list = {{"A", 1, 0, true, {}, {}}, {"B", 2, 0, false, {}, {}}, {"C", 3, 0, true, {}, {}},
                     {"C again", 3, 0, true, {}, {}}};
  QComboBox combo;
  QSignalSpy activated(&combo, &QComboBox::activated);
  FillCombo(list, &combo, 3);
  EXPECT_EQ(combo.count(), 3) << "disabled entries are left out";
  EXPECT_EQ(combo.currentText(), "C again") << "the last matching entry wins";
  combo.setCurrentIndex(0);
  FillCombo(list, &combo, 3);
  EXPECT_EQ(combo.currentText(), "A") << "the combo's own selection beats the saved one";
  // The combo still holds A's value 1, which is no longer offered. The result is the first enabled
  // entry, C; falling back to the saved value 3 would have picked "C again".
  list.erase(list.begin());
  FillCombo(list, &combo, 3);
  EXPECT_EQ(combo.currentText(), "C") << "a value no longer offered selects the first entry";
  FillCombo({}, &combo, 3);
  EXPECT_EQ(combo.currentIndex(), -1);
  // Qt emits activated for a user's choice, so refilling the combo must not look like one to code
  // that writes the choice back to the driver.
  EXPECT_EQ(activated.count(), 0);
}

}  // namespace

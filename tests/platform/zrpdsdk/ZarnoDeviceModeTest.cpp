/*
 * Drives the real driver SDK library through its loaded entry points and checks what it accepts,
 * refuses and writes back. SetUp loads the library, Open creates a session for one queue with a
 * matching default device mode, and Ex sends both along with an operation code, an item and a
 * value pointer. A result of 0 means accepted and nonzero refused. Accepted settings end up in the
 * device mode buffer the fixture owns, so later steps of a test depend on earlier ones.
 */
#include "platform/spooler/DriverExtra.h"
#include "platform/spooler/Spooler.h"
#include "printing/DriverSdkLoader.h"
#include "tests/printing/DefaultDevMode.h"
#include "tests/printing/VirtualPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using vprinter::AsDevMode;
using vprinter::DefaultDevMode;
using vprinter::kOtherMaker;
using vprinter::kPx2400;
using vprinter::kPx4400;
using namespace zrpd;

// A session of the real library over one queue and a device mode of its defaults.
class Sdk : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk_ = LoadDriverSdk();
    ASSERT_NE(sdk_.module, nullptr) << "libzrpdsdk.so was not found";
  }
  void TearDown() override {
    if (session_) sdk_.termFn(session_);
    UnloadDriverSdk(&sdk_);
  }

  void* Init(const QString& queue, std::vector<char>& devMode) {
    return sdk_.initFn(0, reinterpret_cast<const char16_t*>(queue.utf16()), 0, AsDevMode(devMode));
  }

  // The device mode is stored in devMode_ before the session starts, since Ex passes that same
  // buffer with each later call. Init on its own leaves the fixture untouched, so refusal tests
  // use it directly.
  bool Open(const QString& queue) {
    devMode_ = DefaultDevMode(queue);
    session_ = Init(queue, devMode_);
    return session_ != nullptr;
  }

  int32_t Ex(int32_t operation, int32_t item, void* value) {
    return sdk_.exFn(session_, operation, item, DevMode(), value);
  }

  int32_t GetInt(int32_t item) {
    int32_t value = -1;
    EXPECT_EQ(Ex(kGetValue, item, &value), 0) << std::hex << item;
    return value;
  }
  int32_t SetInt(int32_t item, int32_t value) { return Ex(kSetValue, item, &value); }

  // Reads a list in the order a caller must: element size, element count, then the elements into a
  // buffer made for them. The size has to equal sizeof(T), or records would be written at a
  // different stride from the one the vector is read with.
  template <typename T>
  std::vector<T> List(int32_t item) {
    int32_t size = 0;
    int32_t count = 0;
    EXPECT_EQ(Ex(kElementSize, item, &size), 0);
    EXPECT_EQ(Ex(kElementCount, item, &count), 0);
    EXPECT_EQ(size, static_cast<int32_t>(sizeof(T)));
    std::vector<T> list(count);
    EXPECT_EQ(Ex(kGetList, item, list.data()), 0);
    return list;
  }

  // Each name fills a fixed field of `chars` UTF-16 units, hence the size of chars * 2 bytes, and
  // name i starts at unit i * chars. fromUtf16 without a length stops at a terminator, so a field
  // has to contain one.
  QStringList Names(int32_t item, int chars) {
    int32_t size = 0;
    int32_t count = 0;
    EXPECT_EQ(Ex(kElementSize, item, &size), 0);
    EXPECT_EQ(size, chars * 2);
    EXPECT_EQ(Ex(kElementCount, item, &count), 0);
    std::vector<char16_t> buffer(static_cast<size_t>(count) * chars);
    EXPECT_EQ(Ex(kGetList, item, buffer.data()), 0);
    QStringList names;
    for (int i = 0; i < count; ++i) names << QString::fromUtf16(buffer.data() + i * chars);
    return names;
  }

  // Takes width before length, while PaperSelection is initialised with length before width. The
  // sizes stay 0 for papers chosen by id alone.
  int32_t SelectPaper(WORD id, WORD width = 0, WORD length = 0) {
    PaperSelection selection{id, length, width};
    return Ex(kSetValue, kPaper, &selection);
  }

  DEVMODEW* DevMode() { return AsDevMode(devMode_); }

  // The queue's paper ids for the session's device mode, in paper-list order.
  std::vector<WORD> PaperIds(const QString& queue) {
    // The first call, with a null buffer, only asks for the count. A failure is reported as a
    // negative number, which max turns into an empty list instead of a huge vector size.
    std::vector<WORD> papers(std::max(DeviceCapabilitiesW(queue, {}, DC_PAPERS, nullptr, DevMode()), 0));
    DeviceCapabilitiesW(queue, {}, DC_PAPERS, papers.data(), DevMode());
    return papers;
  }

  DriverSdkEntryPoints sdk_;
  void* session_ = nullptr;
  std::vector<char> devMode_;
};

TEST_F(Sdk, OnlyTheMakersPrintersWithTheirOwnDeviceModeGetASession) {
  std::vector<char> other = DefaultDevMode(kOtherMaker);
  EXPECT_EQ(Init(kOtherMaker, other), nullptr);
  std::vector<char> px2400 = DefaultDevMode(kPx2400);
  EXPECT_EQ(Init(kPx4400, px2400), nullptr);  // another printer's device mode
  std::vector<char> missing(kDevModeSize, 0);
  EXPECT_EQ(Init("No_Such_Queue", missing), nullptr);
  EXPECT_EQ(sdk_.initFn(0, nullptr, 0, nullptr), nullptr);
  EXPECT_NE(sdk_.exFn(nullptr, kGetValue, kPrinterClass, nullptr, nullptr), 0);
  ASSERT_TRUE(Open(kPx4400));
  EXPECT_EQ(Ex(kValidate, kDevModeCheck, nullptr), 0);
  EXPECT_EQ(GetInt(kPrinterClass), 4);
}

TEST_F(Sdk, DeviceModeOfTheWrongSizeOrPrinterIsRefused) {
  ASSERT_TRUE(Open(kPx4400));
  std::vector<char> px2400 = DefaultDevMode(kPx2400);
  int32_t value = 0;
  EXPECT_NE(sdk_.exFn(session_, kGetValue, kPrinterClass, AsDevMode(px2400), &value), 0);
  // The altered size stays in the session's buffer, so both calls below present it: neither
  // reading nor validating may go ahead.
  DevMode()->dmDriverExtra = 16;
  EXPECT_NE(Ex(kGetValue, kPrinterClass, &value), 0);
  EXPECT_NE(Ex(kValidate, kDevModeCheck, nullptr), 0);
}

TEST_F(Sdk, ListsReadBackWhatThePpdSays) {
  ASSERT_TRUE(Open(kPx4400));
  const std::vector<SourceFlagsRecord> sources = List<SourceFlagsRecord>(kSourceFlags);
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0].id, 257);
  EXPECT_EQ(sources[0].flags, 0x548);
  EXPECT_EQ(sources[2].id, 4);
  EXPECT_EQ(sources[2].flags, 0x450);

  const std::vector<MediaRecord> media = List<MediaRecord>(kMediaType);
  const QStringList mediaNames = Names(kMediaNames, kMediaNameChars);
  ASSERT_EQ(media.size(), static_cast<size_t>(mediaNames.size()));
  EXPECT_EQ(media[0].value, 11);
  EXPECT_EQ(media[0].flags, kMediaAllowsBorderlessExtension);
  EXPECT_EQ(mediaNames[0], "Premium Glossy Photo Paper");
  EXPECT_EQ(media[3].flags, 0);

  const std::vector<QualityRecord> qualities = List<QualityRecord>(kPrintQuality);
  ASSERT_EQ(qualities.size(), 4u);
  EXPECT_EQ(qualities[2].id, 2048);
  EXPECT_EQ(QString::fromUtf16(qualities[2].name), "Fine");

  EXPECT_EQ(List<int32_t>(kRollWidth), (std::vector<int32_t>{254, 329, 406, 432, 508, 610, 914, 1118}));
  EXPECT_EQ(Names(kRollWidthNames, kRollWidthNameChars)[7], "44 in (1118 mm)");
  const std::vector<BorderlessRollRecord> rolls = List<BorderlessRollRecord>(kBorderlessRolls);
  ASSERT_EQ(rolls.size(), 4u);
  EXPECT_EQ(rolls[3].rollWidth, 1118);

  int32_t limits[2] = {};
  ASSERT_EQ(Ex(kGetValue, kCustomSizeMaximum, limits), 0);
  // Limits are in tenths of a millimetre: 44 × 254 = 11176, and 6 m is 60000. Element 0 is the
  // width, element 1 the length.
  EXPECT_EQ(limits[0], 11176);  // 44 in
  EXPECT_EQ(limits[1], 60000);  // 6 m
  ASSERT_EQ(Ex(kGetValue, kCustomSizeMinimum, limits), 0);
  EXPECT_EQ(limits[0], 2032);
  EXPECT_EQ(limits[1], 2540);
  EXPECT_NE(Ex(kGetValue, 0x12345, limits), 0);
}

TEST_F(Sdk, ConstraintsDecideAvailabilityAndRefusals) {
  ASSERT_TRUE(Open(kPx4400));
  EXPECT_EQ(List<WORD>(kAvailableSources), (std::vector<WORD>{257, 258, 4}));
  MediaRecord board{51, 0, 0};
  EXPECT_NE(Ex(kSetValue, kMediaType, &board), 0);  // boards only by hand, not from a roll
  // The source has to change first: with source 4 chosen the same board is accepted, and from then
  // on the rule works the other way, leaving 4 as the one available source and refusing 257.
  ASSERT_EQ(SetInt(kPaperSource, 4), 0);
  ASSERT_EQ(Ex(kSetValue, kMediaType, &board), 0);
  EXPECT_EQ(List<WORD>(kAvailableSources), (std::vector<WORD>{4}));
  EXPECT_NE(SetInt(kPaperSource, 257), 0);

  // Roll-length papers cannot come from the manual feed; the paper flags say which.
  const std::vector<WORD> papers = PaperIds(kPx4400);
  const std::vector<int32_t> flags = List<int32_t>(kPaperFlags);
  ASSERT_EQ(flags.size(), papers.size());
  const size_t a4 = std::find(papers.begin(), papers.end(), DMPAPER_A4) - papers.begin();
  EXPECT_EQ(flags[a4], 0);
  EXPECT_EQ(flags.back(), 0);  // the user-defined size: the manual feed takes it
  EXPECT_EQ(std::count(flags.begin(), flags.end(), kPaperUnusableWithSource), 5);
  EXPECT_NE(SetInt(kBorderless, 3), 0);  // no borderless from the manual feed
}

TEST_F(Sdk, SourceRefusedForThePaperAndPaperRefusedForTheSource) {
  ASSERT_TRUE(Open(kPx2400));
  const WORD a1 = PaperIds(kPx2400).at(3);  // A1, after A4, A3 and A2
  ASSERT_EQ(SelectPaper(a1), 0);
  EXPECT_NE(SetInt(kPaperSource, 14), 0);  // the cassette takes nothing above A3+
  ASSERT_EQ(SelectPaper(DMPAPER_A4), 0);
  EXPECT_EQ(SetInt(kPaperSource, 14), 0);
  EXPECT_NE(SelectPaper(a1), 0);
  EXPECT_NE(SelectPaper(DMPAPER_USER, 3000, 4000), 0);  // the cassette takes no user sizes
  EXPECT_EQ(DevMode()->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(GetInt(kPaperSource), 14);
}

TEST_F(Sdk, RollTakesNoPageWiderThanItself) {
  ASSERT_TRUE(Open(kPx4400));  // roll 1, 44 in wide
  constexpr WORD kA2 = 66;     // 420 mm wide
  constexpr WORD kA3 = 8;      // 297 mm wide
  // Under A2 the roll can be no narrower than the page.
  ASSERT_EQ(SelectPaper(kA2), 0);
  // Widths are in millimetres here: 254 and 406 fall short of A2's 420, while 432 is wide enough.
  // The refusals must also leave the 1118 roll selected.
  for (const int32_t narrower : {254, 406}) EXPECT_NE(SetInt(kRollWidth, narrower), 0) << narrower;
  EXPECT_EQ(GetInt(kRollWidth), 1118);
  EXPECT_EQ(SetInt(kRollWidth, 432), 0);

  // On a 10-inch roll, A3 is refused and flagged as unusable; A4 is not.
  ASSERT_EQ(SelectPaper(DMPAPER_A4), 0);
  // A4 has to be selected first, since a 254 mm roll would be refused under A2. A4's 210 mm fits
  // this roll and A3's 297 mm does not.
  ASSERT_EQ(SetInt(kRollWidth, 254), 0);
  EXPECT_NE(SelectPaper(kA3), 0);
  const std::vector<WORD> papers = PaperIds(kPx4400);
  const std::vector<int32_t> flags = List<int32_t>(kPaperFlags);
  ASSERT_EQ(flags.size(), papers.size());
  auto flagsOf = [&](WORD id) { return flags[std::find(papers.begin(), papers.end(), id) - papers.begin()]; };
  EXPECT_EQ(flagsOf(kA3), kPaperUnusableWithSource);
  EXPECT_EQ(flagsOf(DMPAPER_A4), 0);

  // Sheets fed by hand do not come from the roll.
  ASSERT_EQ(SetInt(kPaperSource, 4), 0);
  EXPECT_EQ(SelectPaper(kA3), 0);
}

TEST_F(Sdk, SettingsAreWrittenIntoTheDeviceMode) {
  ASSERT_TRUE(Open(kPx4400));
  EXPECT_EQ(SetInt(kBorderless, 6), 0);
  EXPECT_EQ(GetInt(kBorderless), 6);
  EXPECT_NE(SetInt(kBorderless, 2), 0);
  EXPECT_EQ(SetInt(kPaperFilter, 0x1FF), 0);
  EXPECT_EQ(GetInt(kPaperFilter), 0x1FF);
  EXPECT_EQ(SetInt(kJobFlag, 1), 0);
  EXPECT_EQ(GetInt(kJobFlag), 1);
  EXPECT_NE(SetInt(kJobFlag, 7), 0);
  ASSERT_EQ(SelectPaper(DMPAPER_USER, 6000, 9000), 0);
  EXPECT_EQ(DevMode()->dmPaperSize, static_cast<int16_t>(DMPAPER_USER));
  EXPECT_EQ(DevMode()->dmPaperWidth, 6000);
  EXPECT_EQ(DevMode()->dmPaperLength, 9000);
  // 65000 still fits the 16-bit length field, so the refusal comes from the 60000 limit and not
  // from a wrapped number.
  EXPECT_NE(SelectPaper(DMPAPER_USER, 6000, 65000), 0);  // longer than the longest roll length

  // The settings survive the spooler's merge of the device mode.
  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(kPx4400);
  // The output buffer starts zeroed and is compared over its full length, so a driver-specific
  // byte lost in the merge shows up as well as a changed standard field.
  std::vector<char> merged(kDevModeSize, 0);
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer.get(), kPx4400, AsDevMode(merged), DevMode(),
                                DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(std::memcmp(merged.data(), devMode_.data(), kDevModeSize), 0);
}

TEST_F(Sdk, BorderlessTakesEveryValueOfTheDialog) {
  ASSERT_TRUE(Open(kPx4400));
  struct Case {
    int32_t written;
    int32_t held;
  };
  // Accepted values are folded into three stored ones: 1 becomes 3, 4 and 5 become 6, and 0, 3 and
  // 6 stay as they are.
  for (const Case& c : {Case{1, 3}, Case{4, 6}, Case{5, 6}, Case{0, 0}, Case{3, 3}, Case{6, 6}}) {
    EXPECT_EQ(SetInt(kBorderless, c.written), 0) << c.written;
    EXPECT_EQ(GetInt(kBorderless), c.held) << c.written;
  }
  for (const int32_t unknown : {2, 7, -1}) EXPECT_NE(SetInt(kBorderless, unknown), 0) << unknown;
  ASSERT_EQ(SetInt(kBorderless, 0), 0);
  ASSERT_EQ(SetInt(kPaperSource, 4), 0);
  EXPECT_NE(SetInt(kBorderless, 4), 0);  // no borderless from the manual feed, whatever the value
}

TEST_F(Sdk, FormsAreAddedAndDeletedByName) {
  ASSERT_TRUE(Open(kPx4400));
  // The record starts zeroed because the copy below leaves the terminator out: 9 characters are 18
  // bytes, and the zeros after them end the name.
  FormRecord form{};
  const QString name = "Banner 00";
  std::memcpy(form.name, name.utf16(), name.size() * 2);
  form.width = 6000;
  form.height = 9000;
  ASSERT_EQ(Ex(kExecute, kAddForm, &form), 0);
  EXPECT_NE(Ex(kExecute, kAddForm, &form), 0);  // the name is taken
  std::fill(std::begin(form.name), std::end(form.name), u'x');  // no terminator in the field
  EXPECT_NE(Ex(kExecute, kAddForm, &form), 0);

  std::u16string remove = u"Banner 00";
  EXPECT_EQ(Ex(kExecute, kDeleteForm, remove.data()), 0);
  EXPECT_NE(Ex(kExecute, kDeleteForm, remove.data()), 0);
  EXPECT_NE(Ex(kExecute, kDeleteForm, nullptr), 0);
}

}  // namespace

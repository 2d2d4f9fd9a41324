// The print dialog's option lists over a driver that answers anything: counts and element
// sizes that disagree between lists, odd or empty name elements, names without terminators,
// papers and sources that come and go. The driver writes exactly the list it declared, as the
// driver library does; the lists must size every buffer for it and never read past one. The
// input first describes the printer, then chooses the dialog's steps one byte at a time.
#include "printing/PrintOptionLists.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/printing/FakeOptionDriver.h"

#include <algorithm>

namespace {

using namespace zrpd;

constexpr uint32_t kSourceIds = 6;

// Mostly small counts; now and then one no list can have (negative or past the lists' limit).
int32_t CountOf(fuzz::ByteReader& input) {
  const uint32_t count = input.Below(12);
  if (count == 10) return -1 - int32_t(input.Below(4));
  if (count == 11) return 4096 + int32_t(input.Below(8));
  return int32_t(count);
}

FakeList ListOf(fuzz::ByteReader& input, int32_t elementSize) {
  FakeList list;
  list.size = elementSize;
  list.count = CountOf(input);
  if (list.count > 0) {
    list.bytes.assign(size_t(list.count) * size_t(elementSize), 0);
    const QByteArray content = input.Bytes(std::min<size_t>(list.bytes.size(), 64));
    std::copy(content.begin(), content.end(), list.bytes.begin());
  }
  return list;
}

QStringList NamesOf(fuzz::ByteReader& input, size_t count) {
  QStringList names;
  for (size_t i = 0; i < count; ++i) names << QString::fromUtf8(input.Bytes(input.Below(6)));
  return names;
}

// The four capability lists of a source have one length; `odd` sometimes makes list `which` a
// step longer (odd 0 to 3) or shorter (odd 4 to 7).
size_t LengthOf(size_t count, uint32_t odd, uint32_t which) {
  if (odd == which) return count + 1;
  if (odd == which + 4 && count > 0) return count - 1;
  return count;
}

FakeSourcePapers PapersOf(fuzz::ByteReader& input) {
  const size_t count = input.Below(6);
  const uint32_t odd = input.Below(8);
  const auto length = [&](uint32_t which) { return LengthOf(count, odd, which); };
  FakeSourcePapers papers;
  for (size_t i = 0; i < length(0); ++i) papers.ids.push_back(i % 3 == 2 ? DMPAPER_USER : WORD(1 + input.Below(12)));
  papers.names = NamesOf(input, length(1));
  for (size_t i = 0; i < length(2); ++i) papers.sizes.push_back({input.Int32(), input.Int32()});
  for (size_t i = 0; i < length(3); ++i) papers.flags.push_back(int32_t(input.Below(16)));
  return papers;
}

FakeOptionDriver PrinterOf(fuzz::ByteReader& input) {
  FakeOptionDriver driver;
  driver.devMode = input.Byte() & 1;
  driver.lists[kMediaNames] = ListOf(input, int32_t(input.Below(300)));
  driver.lists[kMediaType] = ListOf(input, sizeof(MediaRecord));
  driver.lists[kPrintQuality] = ListOf(input, sizeof(QualityRecord));
  driver.lists[kRollWidthNames] = ListOf(input, int32_t(input.Below(300)));
  driver.lists[kRollWidth] = ListOf(input, sizeof(int32_t));
  driver.lists[kSourceFlags] = ListOf(input, sizeof(SourceFlagsRecord));
  driver.lists[kAvailableSources] = ListOf(input, sizeof(WORD));
  const size_t sources = input.Below(5);
  for (size_t i = 0; i < sources; ++i) driver.bins.push_back(WORD(input.Below(kSourceIds)));
  driver.binNames = NamesOf(input, input.Below(5));
  for (uint32_t source = 0; source < kSourceIds; ++source) driver.papersBySource[int32_t(source)] = PapersOf(input);
  driver.values[kPaperSource] = int32_t(input.Below(kSourceIds));
  return driver;
}

// After a paper list is built, only papers the current source lists are offered.
void CheckOfferedPapers(FakeOptionDriver& driver, const PrintOptionLists& lists) {
  const std::vector<WORD>& listed = driver.Current().ids;
  for (const OptionEntry& paper : lists.Papers()) {
    FUZZ_CHECK(!paper.enabled || std::find(listed.begin(), listed.end(), WORD(paper.value)) != listed.end());
  }
}

void RunStep(fuzz::ByteReader& input, FakeOptionDriver& driver, PrintOptionLists& lists) {
  const bool flag = input.Byte() & 1;
  switch (input.Below(9)) {
    case 0: lists.BuildList2219(flag ? &driver : nullptr); break;
    case 1: lists.BuildList2221(driver); break;
    case 2:
      if (lists.BuildSources(driver, flag) && flag) FUZZ_CHECK(lists.Sources().size() == driver.bins.size());
      break;
    case 3: lists.BuildList2225(driver, flag); break;
    case 4:
      if (lists.BuildPaperList(driver, flag)) CheckOfferedPapers(driver, lists);
      break;
    case 5: driver.values[kPaperSource] = int32_t(input.Below(kSourceIds)); break;
    case 6: lists.ApplyUserSizeRule(int32_t(input.Below(kSourceIds))); break;
    case 7: lists.SetPaper(driver, flag ? DMPAPER_USER : WORD(input.Below(16))); break;
    default: flag ? lists.ClearAll() : lists.ClearPaperCache(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader input(data, size);
  FakeOptionDriver driver = PrinterOf(input);
  PrintOptionLists lists;
  for (int step = 0; step < 64 && !input.AtEnd(); ++step) RunStep(input, driver, lists);
  return 0;
}

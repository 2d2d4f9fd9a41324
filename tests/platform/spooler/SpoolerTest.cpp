/*
 * Checks the Windows-style spooler calls against CUPS queues set up for testing: listing and
 * opening printers, DEVMODE defaults and merging, device capabilities, and the stored paper forms.
 * Most tests start from a queue's default DEVMODE, held in a byte buffer because driver data
 * follows the structure; AsDevMode views that buffer, and ReadChoices and WriteChoices reach the
 * driver's options in it. Tests that need an altered queue or a forms file make their own and
 * remove it at the end.
 */
#include "platform/spooler/DriverExtra.h"
#include "platform/spooler/FormDatabase.h"
#include "platform/spooler/Spooler.h"
#include "tests/platform/spooler/ListeningSocket.h"
#include "tests/printing/DefaultDevMode.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/TestEnvironment.h"

#include <cups/cups.h>

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using vprinter::AsDevMode;
using vprinter::DefaultDevMode;
using vprinter::kOtherMaker;
using vprinter::kPx2400;
using vprinter::kPx4400;

// Asks twice, as callers of DeviceCapabilitiesW do: a null output gives the number of entries,
// then a buffer of that size is filled. entryUnits is the number of T in one entry, 1 for ids and
// sizes but the fixed field width for names.
template <typename T>
std::vector<T> Capability(const QString& queue, WORD capability, const DEVMODEW* devMode, int entryUnits = 1) {
  const int count = DeviceCapabilitiesW(queue, {}, capability, nullptr, devMode);
  EXPECT_GT(count, 0);
  // A failed query returns -1, which as a size_t would ask for an enormous vector; it is clamped
  // to 0 so the test fails by its expectation instead.
  std::vector<T> entries(static_cast<size_t>(std::max(count, 0)) * entryUnits);
  EXPECT_EQ(DeviceCapabilitiesW(queue, {}, capability, entries.data(), devMode), count);
  return entries;
}

// Names lie in fields of equal width without regard to their length: with a width of 24, entry 2
// starts at unit 48. The text is cut at its first null, and a field without one is taken whole.
QString Entry(const std::vector<char16_t>& names, int index, int width) {
  return QString::fromUtf16(names.data() + index * width, width).section(QChar(0), 0, 0);
}

TEST(SpoolerPrinters, EnumeratesTheLocalQueuesWithDriverAndPort) {
  std::vector<PRINTER_INFO_2W> printers;
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, &printers));
  auto find = [&](const QString& name) {
    return std::find_if(printers.begin(), printers.end(), [&](const PRINTER_INFO_2W& p) { return p.pPrinterName == name; });
  };
  // find gives end() for an absent queue, so this has to stop the test before the result is
  // dereferenced.
  ASSERT_NE(find(kPx4400), printers.end());
  EXPECT_EQ(find(kPx4400)->pDriverName, "Zarno PX-4400");
  EXPECT_EQ(find(kPx4400)->pPortName, "vprinter:/Zarno_PX-4400");
  ASSERT_NE(find(kOtherMaker), printers.end());
  EXPECT_EQ(find(kOtherMaker)->pDriverName, "Brenlow B-24");
}

// libcups looks for printers on the network through the Avahi daemon, on the system bus. For its
// lifetime a bus of this object's own takes the place of the system bus, and counts the clients
// that connect to it (it lets none of them in, so each gives up at once).
class DiscoveryWatch {
 public:
  // The members are initialised before the body runs, so the old address is saved and the bus is
  // already listening when the variable is changed.
  DiscoveryWatch() : previousBus_(qgetenv("DBUS_SYSTEM_BUS_ADDRESS")) {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + bus_.Path());
  }
  ~DiscoveryWatch() {
    // A null value means the variable was not set, which is different from set but empty, so it is
    // removed again rather than set to an empty address.
    if (previousBus_.isNull()) qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else qputenv("DBUS_SYSTEM_BUS_ADDRESS", previousBus_);
  }

  bool Listening() const { return bus_.Listening(); }
  // Reads and clears in one atomic step, so each call reports the connections since the last one
  // and none is lost in between.
  int TakeKnocks() { return knocks_.exchange(0); }

 private:
  QByteArray previousBus_;
  std::atomic<int> knocks_ = 0;
  // Comes after knocks_ because its thread counts there: the counter exists before the thread
  // starts, and the thread is joined before the counter goes.
  ListeningSocket bus_{[this](int listener) {
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) return;
    ++knocks_;
    close(client);
  }};
};

// First shows that the watch notices a search, then that the spooler calls cause none. Without the
// first half, a count of zero could just mean that libcups searches in some other way.
TEST(SpoolerPrinters, ListAndOpenAskOnlyTheScheduler) {
  DiscoveryWatch watch;
  ASSERT_TRUE(watch.Listening());
  // libcups's own list of destinations searches the network: the watch sees it.
  cups_dest_t* dests = nullptr;
  cupsFreeDests(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests), dests);
  // Taking the count also clears it, so the connections from this trial do not reach the final
  // check.
  if (watch.TakeKnocks() == 0) GTEST_SKIP() << "this libcups does not look for printers through Avahi";

  std::vector<PRINTER_INFO_2W> printers;
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, &printers));
  EXPECT_FALSE(printers.empty());
  EXPECT_NE(OpenPrinterW(kPx4400), nullptr);
  EXPECT_EQ(OpenPrinterW("No_Such_Queue"), nullptr);
  // Covers the unknown queue too: opening it has to fail without a search of the network.
  EXPECT_EQ(watch.TakeKnocks(), 0);
}

TEST(SpoolerPrinters, DriverInfoAndDefaultPrinter) {
  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(kPx2400);
  ASSERT_NE(printer, nullptr);
  DRIVER_INFO_2W info;
  ASSERT_TRUE(GetPrinterDriverW(printer.get(), 2, &info));
  EXPECT_EQ(info.pName, "Zarno PX-2400");
  EXPECT_EQ(info.cVersion, 0x0332u);
  // The structure passed is the one for level 2, so a request for level 3 has to be refused rather
  // than answered with level 2 data.
  EXPECT_FALSE(GetPrinterDriverW(printer.get(), 3, &info));
  EXPECT_EQ(OpenPrinterW("No_Such_Queue"), nullptr);

  // Sets the default for the whole scheduler, and it stays set after this test; a test that
  // depends on the default printer must choose its own.
  ASSERT_TRUE(vprinter::RunCupsTool("lpadmin", {"-d", kPx2400}));
  EXPECT_EQ(GetDefaultPrinterW(), kPx2400);
}

TEST(SpoolerDevMode, DefaultsComeFromThePpd) {
  std::vector<char> buffer = DefaultDevMode(kPx4400);
  const DEVMODEW* devMode = AsDevMode(buffer);
  // With mode 0 and no buffers the call only reports how many bytes a DEVMODE of this queue needs.
  EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, kPx4400, nullptr, nullptr, 0), kDevModeSize);
  EXPECT_TRUE(IsDevModeOf(devMode, kPx4400));
  EXPECT_EQ(devMode->dmDriverVersion, 0x0400);
  EXPECT_EQ(devMode->dmPaperSize, DMPAPER_A4);
  // Paper dimensions are in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm.
  EXPECT_EQ(devMode->dmPaperWidth, 2100);
  EXPECT_EQ(devMode->dmPaperLength, 2970);
  EXPECT_EQ(devMode->dmDefaultSource, 257);
  EXPECT_EQ(devMode->dmCopies, 1);
  EXPECT_EQ(devMode->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(QString::fromUtf16(devMode->dmDeviceName), kPx4400);
  EXPECT_EQ(ReadChoices(devMode).value("ZRQuality"), "2048");
}

TEST(SpoolerDevMode, InputBufferIsMergedAndForeignBuffersAreRefused) {
  std::vector<char> input = DefaultDevMode(kPx4400);
  AsDevMode(input)->dmCopies = 5;
  // Only the id is changed; the width and length in the input are still those of A4.
  AsDevMode(input)->dmPaperSize = 8;  // A3
  AsDevMode(input)->dmDefaultSource = 258;
  OptionChoices choices = ReadChoices(AsDevMode(input));
  choices.insert("ZRQuality", "16");
  choices.insert("NoSuchOption", "1");
  choices.insert("ZRMediaType", "999");
  ASSERT_TRUE(WriteChoices(AsDevMode(input), choices));

  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(kPx4400);
  std::vector<char> output(kDevModeSize, 0);
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer.get(), kPx4400, AsDevMode(output), AsDevMode(input),
                                DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(AsDevMode(output)->dmCopies, 5);
  EXPECT_EQ(AsDevMode(output)->dmPaperSize, 8);
  // The length follows the paper id, not the 2970 left in the input: A3 is 420 mm long.
  EXPECT_EQ(AsDevMode(output)->dmPaperLength, 4200);
  EXPECT_EQ(AsDevMode(output)->dmDefaultSource, 258);
  const OptionChoices merged = ReadChoices(AsDevMode(output));
  EXPECT_EQ(merged.value("ZRQuality"), "16");
  // An option the queue does not know is dropped, while an unknown value of a known option is
  // replaced, here 999 by 11.
  EXPECT_FALSE(merged.contains("NoSuchOption"));
  EXPECT_EQ(merged.value("ZRMediaType"), "11");

  std::vector<char> foreign = DefaultDevMode(kPx2400);
  // Kept to compare every byte afterwards: a refused call must leave the output buffer as it was.
  std::vector<char> untouched = output;
  EXPECT_LT(DocumentPropertiesW(nullptr, printer.get(), kPx4400, AsDevMode(output), AsDevMode(foreign),
                                DM_IN_BUFFER | DM_OUT_BUFFER),
            0);
  std::vector<char> wrongSize = DefaultDevMode(kPx4400);
  // The right queue but the wrong amount of driver data, so the buffer must be refused for its
  // size alone.
  AsDevMode(wrongSize)->dmDriverExtra -= 2;
  EXPECT_LT(DocumentPropertiesW(nullptr, printer.get(), kPx4400, AsDevMode(output), AsDevMode(wrongSize),
                                DM_IN_BUFFER | DM_OUT_BUFFER),
            0);
  EXPECT_EQ(output, untouched);
}

TEST(SpoolerCapabilities, PapersAndSourcesOfThePpd) {
  std::vector<char> buffer = DefaultDevMode(kPx4400);
  const std::vector<WORD> papers = Capability<WORD>(kPx4400, DC_PAPERS, AsDevMode(buffer));
  const std::vector<char16_t> names = Capability<char16_t>(kPx4400, DC_PAPERNAMES, AsDevMode(buffer), kPaperNameChars);
  const std::vector<POINT> sizes = Capability<POINT>(kPx4400, DC_PAPERSIZE, AsDevMode(buffer));
  ASSERT_EQ(papers.size(), sizes.size());
  ASSERT_EQ(names.size(), papers.size() * kPaperNameChars);
  EXPECT_EQ(papers.size(), 29u);  // 28 sizes and the user-defined size
  struct Expected {
    WORD id;
    const char* name;
    POINT size;
  };
  // The inch sizes show the rounding to tenths of a millimetre: Letter is 8.5 by 11 inches, 215.9
  // by 279.4 mm. The user-defined entry reports 2032 by 2540, which is 8 by 10 inches.
  for (const Expected& e : {Expected{9, "A4", {2100, 2970}}, Expected{8, "A3", {2970, 4200}},
                            Expected{1, "US Letter", {2159, 2794}}, Expected{12, "B4 (JIS)", {2570, 3640}},
                            Expected{42, "B4 (ISO)", {2500, 3530}}, Expected{DMPAPER_USER, "User-defined size", {2032, 2540}}}) {
    // An id that is not found gives papers.size(), which the next line catches before names and
    // sizes are indexed with it.
    const size_t i = std::find(papers.begin(), papers.end(), e.id) - papers.begin();
    ASSERT_LT(i, papers.size()) << e.name;
    EXPECT_EQ(Entry(names, static_cast<int>(i), kPaperNameChars), e.name);
    EXPECT_EQ(sizes[i], e.size) << e.name;
  }

  EXPECT_EQ(Capability<WORD>(kPx4400, DC_BINS, AsDevMode(buffer)), (std::vector<WORD>{257, 258, 4}));
  const std::vector<char16_t> bins = Capability<char16_t>(kPx4400, DC_BINNAMES, AsDevMode(buffer), kBinNameChars);
  EXPECT_EQ(Entry(bins, 0, kBinNameChars), "Roll 1");
  // Ids and names come in the same order, so name 2 belongs to source 4.
  EXPECT_EQ(Entry(bins, 2, kBinNameChars), "Manual Sheet Feed");
  // A DEVMODE of another queue makes the query fail. The temporary buffer lives until the end of
  // the full expression, so the pointer stays valid during the call.
  EXPECT_EQ(DeviceCapabilitiesW(kPx4400, {}, DC_PAPERS, nullptr, reinterpret_cast<DEVMODEW*>(DefaultDevMode(kPx2400).data())), -1);
  EXPECT_EQ(DeviceCapabilitiesW("No_Such_Queue", {}, DC_PAPERS, nullptr, nullptr), -1);
}

TEST(SpoolerCapabilities, NamesThatFillTheirEntryHaveNoTerminator) {
  ASSERT_TRUE(vprinter::AddQueue("Zarno_LongNames", "zarno-px4400",
                                 {{"*InputSlot Manual/Manual Sheet Feed:", "*InputSlot Manual/Manual Sheet Feed from the Front:"}}));
  const std::vector<char16_t> bins = Capability<char16_t>("Zarno_LongNames", DC_BINNAMES, nullptr, kBinNameChars);
  ASSERT_EQ(bins.size(), 3u * kBinNameChars);
  // The 32 characters of the new name are cut to 24, which fill the field and leave no null. The
  // explicit length is needed because this is the last entry: a search for a terminator would run
  // past the end of the vector.
  EXPECT_EQ(QString::fromUtf16(bins.data() + 2 * kBinNameChars, kBinNameChars), "Manual Sheet Feed from t");
  vprinter::RemoveQueue("Zarno_LongNames");
}

TEST(SpoolerCapabilities, PaperFilterHidesGroups) {
  std::vector<char> buffer = DefaultDevMode(kPx4400);
  OptionChoices choices = ReadChoices(AsDevMode(buffer));
  choices.insert("ZRPaperFilter", "412");  // inch sizes only
  ASSERT_TRUE(WriteChoices(AsDevMode(buffer), choices));
  const std::vector<WORD> papers = Capability<WORD>(kPx4400, DC_PAPERS, AsDevMode(buffer));
  // Id 9 is A4 and must disappear, while Letter, id 1, stays. The user-defined size stays too,
  // whatever the filter.
  EXPECT_EQ(std::count(papers.begin(), papers.end(), WORD{9}), 0);
  EXPECT_EQ(std::count(papers.begin(), papers.end(), WORD{1}), 1);
  EXPECT_EQ(std::count(papers.begin(), papers.end(), DMPAPER_USER), 1);
}

TEST(SpoolerForms, StateFileIsReplacedWholeOrNotAtAll) {
  FormDatabase forms("Zarno_Forms_Test");
  const std::optional<PaperForm> added = forms.Add("Poster 00", 6000, 9000);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->id, FormDatabase::kFirstFormId);
  EXPECT_FALSE(forms.Add("Poster 00", 6000, 9000));  // taken
  EXPECT_FALSE(forms.Add(QString(32, 'n'), 6000, 9000));
  EXPECT_FALSE(forms.Add("Flat", 6000, 0));
  // The three refused calls used up no id, so this form gets the one right after the first.
  EXPECT_EQ(forms.Add("Poster 01", 3000, 4000)->id, FormDatabase::kFirstFormId + 1);

  testenv::WriteTextFile(forms.FilePath(), "{ not json");
  // A file that cannot be parsed makes both calls fail and must stay as it is; writing a new one
  // would destroy whatever forms it still holds.
  EXPECT_FALSE(forms.Add("Poster 02", 3000, 4000));
  EXPECT_FALSE(forms.Remove("Poster 00"));
  EXPECT_EQ(testenv::ReadTextFile(forms.FilePath()), "{ not json");

  // A form holding the highest paper id leaves no id for another.
  testenv::WriteTextFile(forms.FilePath(), R"({"forms": [{"id": 65535, "name": "Last", "width": 3000, "length": 4000}]})");
  // Paper ids have to fit a 16-bit WORD: after 65535 the next would be 65536, which wraps to 0.
  EXPECT_FALSE(forms.Add("Poster 03", 3000, 4000));
  EXPECT_EQ(forms.Forms().size(), 1u);
  QFile::remove(forms.FilePath());
  // A missing file counts as an empty list, and the same object notices the removal because the
  // forms are read from disk again.
  EXPECT_TRUE(forms.Forms().empty());
}

TEST(SpoolerForms, QueueNamesStayInsideTheFormsFolder) {
  const FormDatabase forms("../../escape");
  // Each dot becomes %2E and each slash %2F, so the whole queue name is one file name. Left as
  // they are, the two parent steps would lead out of the forms folder.
  EXPECT_TRUE(forms.FilePath().endsWith("/Zarno/zrpdsdk/forms/%2E%2E%2F%2E%2E%2Fescape.json"));
}

}  // namespace

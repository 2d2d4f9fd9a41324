/*
 * Runs CPrinterDriver against virtual print queues: a test selects a queue, changes settings or
 * forms, and reads the result back through the driver, a device context or the finished job. The
 * standing queues are shared between tests, so forms and stored choices made on them are mostly
 * taken back at the end, and variants of a PPD get queues of their own. Tests that need a stopped
 * scheduler or a restricted set of printers start a private server instead. Property sheets are
 * modal, so their answers are queued on a timer before the sheet is opened.
 */
#include "printing/PrinterDriver.h"

#include "platform/spooler/FormDatabase.h"
#include "platform/spooler/OutputColour.h"
#include "platform/spooler/PrinterDC.h"
#include "platform/spooler/QueuePpd.h"
#include "platform/spooler/Spooler.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/PrinterProfile.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vprinter::kOtherMaker;
using vprinter::kPx2400;
using vprinter::kPx4400;

// A queue of the PX-4400 whose PPD declares another driver version.
QString QueueWithDriverVersion(const QString& version) {
  // The version is part of the queue name, so each version gets its own queue and no PPD kept for
  // another one can answer for it.
  const QString queue = "Zarno_PX-4400_v" + version;
  vprinter::AddQueue(queue, "zarno-px4400", {{"*ZarnoDriverVersion: \"0x0400\"", "*ZarnoDriverVersion: \"" + version.toLatin1() + "\""}});
  return queue;
}

TEST(PrinterDriverSelection, EmptyNameFailsWithoutTouchingTheSpooler) {
  // Without a printer the getters give null or zero and the setters fail, so callers can use an
  // unselected driver without checking first.
  CPrinterDriver driver;
  EXPECT_FALSE(driver.SetPrinterName(""));
  EXPECT_FALSE(driver.SelectPrinter(""));
  EXPECT_FALSE(driver.CheckSupported());
  EXPECT_EQ(driver.DevMode(), nullptr);
  EXPECT_EQ(driver.DriverVersion(), 0);
  EXPECT_EQ(driver.PaperSize(), 0);
  EXPECT_EQ(driver.DefaultListValue2221(), 0);
  EXPECT_FALSE(driver.SetCopies(2));
}

TEST(PrinterDriverSelection, SelectsTheMakersPrinterWithASession) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  EXPECT_TRUE(driver.HasSession());
  EXPECT_EQ(driver.DriverVersion(), 0x0400);
  EXPECT_EQ(driver.PaperSize(), DMPAPER_A4);
  EXPECT_EQ(driver.GetPrinterClass(), 4);
  // With no buffers and mode 0, DocumentPropertiesW only reports the bytes a device mode needs.
  // The temporary printer handle lives until the end of the full expression, long enough for the
  // call.
  EXPECT_EQ(driver.DevModeSize(), DocumentPropertiesW(nullptr, OpenPrinterW(kPx4400).get(), kPx4400, nullptr, nullptr, 0));
  // Closing the session gives up the connection but keeps the device mode, so the settings stay
  // readable afterwards.
  driver.CloseSession();
  EXPECT_FALSE(driver.HasSession());
  EXPECT_NE(driver.DevMode(), nullptr);
}

TEST(PrinterDriverSelection, OtherMakersPrinterAndMissingQueueAreRefused) {
  CPrinterDriver driver;
  // The queue exists but belongs to another maker; the two names after it fail for a different
  // reason, having no queue behind them.
  EXPECT_FALSE(driver.SelectPrinter(kOtherMaker));
  EXPECT_FALSE(driver.HasSession());
  EXPECT_FALSE(driver.SelectPrinter("No_Such_Queue"));
  EXPECT_FALSE(driver.SelectPrinter("bad/name"));
}

TEST(PrinterDriverSelection, FailedSelectionKeepsNoSettingsOfThePreviousPrinter) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  // A closed session alone leaves the device mode in place, so the null pointer found below comes
  // from the failed selection.
  driver.CloseSession();
  EXPECT_FALSE(driver.SelectPrinter("No_Such_Queue"));
  EXPECT_EQ(driver.DevMode(), nullptr);
  EXPECT_EQ(driver.PaperSize(), 0);
  EXPECT_EQ(driver.DriverVersion(), 0);
}

// Support and the default of list 2221 change at different versions, so the cases sit on both
// sides of each limit.
TEST(PrinterDriverSupport, DriverVersionDecidesSupport) {
  struct Case {
    QString version;
    bool supported;
    int32_t default2221;
  };
  // Support begins at 0x0328, one above the refused 0x0327. The default goes from 8 to 2048
  // between 0x0331 and 0x0332, both of which are supported.
  for (const Case& c : {Case{"0x0327", false, 8}, Case{"0x0328", true, 8}, Case{"0x0331", true, 8},
                        Case{"0x0332", true, 2048}, Case{"0x0400", true, 2048}}) {
    const QString queue = QueueWithDriverVersion(c.version);
    EXPECT_EQ(CPrinterDriver::IsSupportedPrinter(queue), c.supported ? TRUE : FALSE) << c.version.toStdString();
    CPrinterDriver driver;
    // Selection succeeds even for 0x0327: it does not depend on the version, so callers must ask
    // for support separately.
    ASSERT_TRUE(driver.SelectPrinter(queue)) << c.version.toStdString();
    EXPECT_EQ(driver.DefaultListValue2221(), c.default2221) << c.version.toStdString();
    vprinter::RemoveQueue(queue);
  }
  EXPECT_FALSE(CPrinterDriver::IsSupportedPrinter(kOtherMaker));
  EXPECT_TRUE(CPrinterDriver::IsSupportedPrinter(kPx2400));
}

TEST(PrinterDriverSupport, AnySupportedPrinterNeedsOneOfTheMakersCurrentPrinters) {
  EXPECT_TRUE(CPrinterDriver::AnySupportedPrinter());
  // From here on the calls see only the private server's two queues, no longer the shared ones
  // that made the first check succeed.
  vprinter::PrivateServer unsupportedOnly({"brenlow-b24", "zarno-px1800"});
  ASSERT_TRUE(unsupportedOnly.Started());
  std::vector<PRINTER_INFO_2W> printers;
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, &printers));
  // Both queues are listed, so the refusal below is about the printers themselves and not about an
  // empty list.
  EXPECT_EQ(printers.size(), 2u);
  EXPECT_FALSE(CPrinterDriver::AnySupportedPrinter());
}

TEST(PrinterDriverFaults, StoppedSchedulerFailsEverything) {
  vprinter::PrivateServer server({"zarno-px4400"});
  ASSERT_TRUE(server.Started());
  CPrinterDriver driver;
  // Selected while the scheduler still runs, so the driver has a printer and settings when the
  // server goes away.
  ASSERT_TRUE(driver.SelectPrinter("Zarno_PX-4400"));
  server.Stop();
  EXPECT_FALSE(CPrinterDriver::AnySupportedPrinter());
  // A refresh has to ask the scheduler and gives null once it is stopped; the settings held in
  // memory do not stand in for an answer.
  EXPECT_EQ(driver.RefreshFromDriver(), nullptr);
  QString driverName;
  EXPECT_FALSE(CPrinterDriver::GetPrinterDriverName("Zarno_PX-4400", &driverName));
  CPrinterDriver other;
  EXPECT_FALSE(other.SelectPrinter("Zarno_PX-4400"));
  EXPECT_EQ(CreateDCW({}, "Zarno_PX-4400", {}, driver.DevMode()), nullptr);
}

TEST(PrinterDriverFaults, QueueRemovedAfterEnumerationCannotBeSelected) {
  ASSERT_TRUE(vprinter::AddQueue("Zarno_Vanishing", "zarno-px4400"));
  std::vector<PRINTER_INFO_2W> printers;
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, &printers));
  // Makes sure the queue really was listed, since otherwise the refusal below would only repeat
  // the case of a queue that never existed.
  ASSERT_TRUE(std::any_of(printers.begin(), printers.end(),
                          [](const PRINTER_INFO_2W& p) { return p.pPrinterName == "Zarno_Vanishing"; }));
  ASSERT_TRUE(vprinter::RemoveQueue("Zarno_Vanishing"));
  // The list read earlier is a snapshot. Selection has to look the queue up again and fail, as a
  // user may pick a printer that has just been removed.
  CPrinterDriver driver;
  EXPECT_FALSE(driver.SelectPrinter("Zarno_Vanishing"));
  EXPECT_FALSE(CPrinterDriver::IsSupportedPrinter("Zarno_Vanishing"));
}

// The kept PPD of a queue serves until the scheduler's copy changes; a replaced PPD is read
// again, and a removed queue's is forgotten.
TEST(PrinterDriverPpd, AReplacedPpdIsReadAgain) {
  const QString queue = "Zarno_PX-4400_revised";
  ASSERT_TRUE(vprinter::AddQueue(queue, "zarno-px4400"));
  QString name;
  ASSERT_TRUE(CPrinterDriver::GetPrinterDriverName(queue, &name));
  EXPECT_EQ(name, "Zarno PX-4400");
  // The counters are shared by the whole process and earlier tests have moved them, so only
  // differences from this point are compared.
  const QueuePpd::FetchCounts kept = QueuePpd::Counts();
  ASSERT_TRUE(CPrinterDriver::GetPrinterDriverName(queue, &name));
  // The second request costs one confirmation that the PPD is unchanged and no download.
  EXPECT_EQ(QueuePpd::Counts().downloads, kept.downloads);
  EXPECT_EQ(QueuePpd::Counts().confirmed, kept.confirmed + 1);

  // Adding a queue under an existing name replaces its PPD. The changed nickname shows which copy
  // an answer came from.
  ASSERT_TRUE(vprinter::AddQueue(queue, "zarno-px4400", {{"*NickName: \"Zarno PX-4400\"", "*NickName: \"Zarno PX-4400 rev. 2\""}}));
  ASSERT_TRUE(CPrinterDriver::GetPrinterDriverName(queue, &name));
  EXPECT_EQ(name, "Zarno PX-4400 rev. 2");
  // One download in total since the counts were taken: the new PPD is fetched once, and the
  // earlier repeat added none.
  EXPECT_EQ(QueuePpd::Counts().downloads, kept.downloads + 1);

  ASSERT_TRUE(vprinter::RemoveQueue(queue));
  EXPECT_FALSE(CPrinterDriver::GetPrinterDriverName(queue, &name));
  // The kept copy must not outlive its queue, or a removed printer would still appear to have a
  // driver.
  EXPECT_EQ(QueuePpd::Fetch(queue), nullptr);
}

TEST(PrinterDriverItems, TypedAccessorsReadAndWriteThePrinterSettings) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  // Pairs each getter with its setter through member pointers, so one loop can check the starting
  // value, the change and the value read back.
  struct IntSetting {
    const char* name;
    BOOL (CPrinterDriver::*get)(int32_t*);
    BOOL (CPrinterDriver::*set)(int32_t);
    int32_t initial;
    int32_t changed;
  };
  for (const IntSetting& setting :
       {IntSetting{"paper source", &CPrinterDriver::GetPaperSourceId, &CPrinterDriver::SetPaperSourceId, 257, 258},
        IntSetting{"roll width", &CPrinterDriver::GetList2225Value, &CPrinterDriver::SetList2225Value, 1118, 610},
        IntSetting{"panel mode", &CPrinterDriver::GetMode2242, &CPrinterDriver::SetMode2242, 0, 1}}) {
    // No setting starts at -1, so a getter that reports success without writing its result is
    // caught.
    int32_t value = -1;
    ASSERT_TRUE((driver.*setting.get)(&value)) << setting.name;
    EXPECT_EQ(value, setting.initial) << setting.name;
    EXPECT_TRUE((driver.*setting.set)(setting.changed)) << setting.name;
    ASSERT_TRUE((driver.*setting.get)(&value)) << setting.name;
    EXPECT_EQ(value, setting.changed) << setting.name;
  }

  // The setter takes the plain value, while the getter returns the whole media record, so its
  // flags are checked too.
  EXPECT_TRUE(driver.SetList2219Value(12));
  zrpd::MediaRecord media{};
  ASSERT_TRUE(driver.GetList2219Record(&media));
  EXPECT_EQ(media.value, 12);
  EXPECT_EQ(media.flags, 1);
  // 99 is refused, so a value is checked before it goes into the settings.
  EXPECT_FALSE(driver.SetList2219Value(99));

  EXPECT_EQ(driver.GetList2221Id(), 2048);
  EXPECT_TRUE(driver.SetList2221Id(4096));
  EXPECT_EQ(driver.GetList2221Id(), 4096);

  EXPECT_TRUE(driver.SetOption2243(true));
  int32_t option = 0;
  // Read through the general item call, which shows that the bool is stored as the number 1.
  ASSERT_TRUE(driver.GetItem(zrpd::kDriverOption, &option));
  EXPECT_EQ(option, 1);
}

TEST(PrinterDriverItems, Mode2242IsSupportedOnlyWhereThePpdOffersIt) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx2400));
  // On this queue both directions fail, so a caller can tell a missing setting from one that is
  // merely off.
  EXPECT_FALSE(driver.SetMode2242(1));
  int32_t mode = 0;
  EXPECT_FALSE(driver.GetMode2242(&mode));
}

TEST(PrinterDriverItems, BorderlessValuesAreTheRollsThatAllowTheExtension) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  // The roll widths 610 and 1118 allow the extension and 329 does not, so being a roll width is
  // not enough.
  EXPECT_TRUE(driver.IsBorderlessValue(610));
  EXPECT_TRUE(driver.IsBorderlessValue(1118));
  EXPECT_FALSE(driver.IsBorderlessValue(329));

  CPrinterDriver sheetsOnly;  // no roll widths at all: an empty list
  ASSERT_TRUE(vprinter::AddQueue("Zarno_PX-1800", "zarno-px1800"));
  ASSERT_TRUE(sheetsOnly.SelectPrinter("Zarno_PX-1800"));
  EXPECT_FALSE(sheetsOnly.IsBorderlessValue(610));
  vprinter::RemoveQueue("Zarno_PX-1800");
}

TEST(PrinterDriverItems, CopiesGoIntoTheDeviceMode) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  ASSERT_TRUE(driver.SetCopies(3));
  EXPECT_EQ(driver.DevMode()->dmCopies, 3);
  // The refresh goes through the driver again, and the copy count has to come back unchanged
  // instead of being reset to a default.
  ASSERT_NE(driver.RefreshFromDriver(), nullptr);
  EXPECT_EQ(driver.DevMode()->dmCopies, 3);
}

TEST(PrinterDriverForms, AddedFormIsFoundByNameAndCleanupLeavesSuffix50) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  // AddForm appends a space and a two-digit number to the base name, so the first form is "Pictavo
  // 00". It returns the new paper id, with 0 meaning failure. Sizes are in tenths of a millimetre:
  // 3000 by 4000 is 300 by 400 mm.
  const WORD first = driver.AddForm(3000, 4000, "Pictavo");
  ASSERT_NE(first, 0);
  EXPECT_EQ(CPrinterDriver::FindPaperIdByName(kPx4400, {}, "Pictavo 00", driver.DevMode()), first);
  std::vector<POINT> sizes;
  std::vector<WORD> ids;
  ASSERT_TRUE(driver.GetCapabilityWords(kPx4400, DC_PAPERS, &ids));
  ASSERT_TRUE(driver.GetCapabilityPoints(kPx4400, DC_PAPERSIZE, &sizes));
  // The two capability lists run in parallel, so an id's position also finds its size. An id that
  // is missing gives the length of the list, and the bound check then stops the test before the
  // read.
  const size_t index = std::find(ids.begin(), ids.end(), first) - ids.begin();
  ASSERT_LT(index, sizes.size());
  EXPECT_EQ(sizes[index], (POINT{3000, 4000}));

  // Adds suffixes 01 to 50. Together with 00 that makes 51 forms of the same size, told apart by
  // name alone.
  for (int i = 1; i <= 50; ++i) ASSERT_NE(driver.AddForm(3000, 4000, "Pictavo"), 0) << i;
  EXPECT_EQ(driver.AddForm(3000, 4000, "Pictavo"), 0);  // 00 to 50 are all taken

  // Both ends of the cleaned range, 00 and 49, are gone afterwards, while 50 stays and has to be
  // deleted by its full name.
  driver.CleanupForms("Pictavo");
  EXPECT_EQ(driver.PaperSize(), DMPAPER_A4);
  EXPECT_EQ(CPrinterDriver::FindPaperIdByName(kPx4400, {}, "Pictavo 00", driver.DevMode()), 0);
  EXPECT_EQ(CPrinterDriver::FindPaperIdByName(kPx4400, {}, "Pictavo 49", driver.DevMode()), 0);
  EXPECT_NE(CPrinterDriver::FindPaperIdByName(kPx4400, {}, "Pictavo 50", driver.DevMode()), 0);
  EXPECT_TRUE(driver.DeleteForm("Pictavo 50"));
  // Deleting the same form again fails, so the result tells whether a form was really removed.
  EXPECT_FALSE(driver.DeleteForm("Pictavo 50"));

  // The base name is plain text: a "%1" in it stays as it is.
  const WORD percent = driver.AddForm(3000, 4000, "50%1 off");
  ASSERT_NE(percent, 0);
  EXPECT_EQ(CPrinterDriver::FindPaperIdByName(kPx4400, {}, "50%1 off 00", driver.DevMode()), percent);
  EXPECT_TRUE(driver.DeleteForm("50%1 off 00"));
}

TEST(PrinterDriverForms, RefusedAndHiddenFormsGiveNoPaper) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  // "<29 characters> 00" has 32 characters: the name does not fit the driver's field.
  EXPECT_EQ(driver.AddForm(3000, 4000, QString(29, 'x')), 0);
  // 28 characters and the 3 of the suffix make 31, the longest name that fits.
  EXPECT_NE(driver.AddForm(3000, 4000, QString(28, 'y')), 0);
  // 400000 tenths of a millimetre is a length of 40 metres.
  EXPECT_EQ(driver.AddForm(3000, 400000, "Too long"), 0);  // beyond the largest custom size

  // With the paper filter hiding forms, a successful add finds no paper id.
  int32_t noForms = 255;
  ASSERT_TRUE(driver.SetItem(zrpd::kPaperFilter, &noForms));
  EXPECT_EQ(driver.AddForm(3000, 4000, "Hidden"), 0);
  // The delete succeeds, which proves that the form was created although AddForm returned 0. A
  // zero therefore does not always mean that nothing was added.
  EXPECT_TRUE(driver.DeleteForm("Hidden 00"));

  // With no printer selected, both calls fail without a queue to work on.
  CPrinterDriver empty;
  EXPECT_EQ(empty.AddForm(3000, 4000, "Pictavo"), 0);
  EXPECT_FALSE(empty.DeleteForm("Pictavo 00"));
}

// Start-up removes the program's forms from every printer of the maker, and forgets the forms of
// a queue that was removed since.
TEST(PrinterDriverForms, StartupCleanupRemovesStaleFormsOfEveryPrinterAndOfRemovedQueues) {
  const QString gone = "Zarno_Gone_Since";
  ASSERT_TRUE(vprinter::AddQueue(gone, "zarno-px4400"));
  // Leaves one form on each queue, as a run that ended without cleaning up would. Each driver is
  // gone before the cleanup starts.
  for (const QString& queue : {kPx2400, kPx4400, gone}) {
    CPrinterDriver driver;
    ASSERT_TRUE(driver.SelectPrinter(queue));
    ASSERT_NE(driver.AddForm(3000, 4000, "Startup"), 0) << queue.toStdString();
  }
  ASSERT_TRUE(vprinter::RemoveQueue(gone));
  // The form database keeps a file for each queue, and this one outlives the queue it belongs to.
  const QString goneState = FormDatabase(gone).FilePath();
  // Without this check, the file's absence at the end could simply mean that it had never been
  // written.
  ASSERT_TRUE(QFileInfo::exists(goneState));

  // Static, because it runs before a printer has been selected and finds the queues by itself.
  CPrinterDriver::StartupFormCleanup("Startup");

  for (const QString& queue : {kPx2400, kPx4400}) {
    CPrinterDriver driver;
    ASSERT_TRUE(driver.SelectPrinter(queue));
    // A new driver reads the forms afresh, so the result does not rest on settings held from
    // before the cleanup.
    EXPECT_EQ(CPrinterDriver::FindPaperIdByName(queue, {}, "Startup 00", driver.DevMode()), 0) << queue.toStdString();
    EXPECT_TRUE(QFileInfo::exists(FormDatabase(queue).FilePath())) << "a printer that stays keeps its state file";
  }
  EXPECT_FALSE(QFileInfo::exists(goneState));
}

// Follows a custom form from the settings through the device context to the size of the finished
// PDF page, with borderless output switched on before the form is chosen.
TEST(PrinterDriverForms, BorderlessPageOnAFormIsTheFormItself) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  int32_t borderless = 3;
  ASSERT_TRUE(driver.SetItem(zrpd::kBorderless, &borderless));
  const WORD form = driver.AddForm(4000, 6000, "Borderless");
  ASSERT_NE(form, 0);
  zrpd::PaperSelection paper{form, 0, 0};
  ASSERT_TRUE(driver.SetItem(zrpd::kPaper, &paper));
  // Compared as WORD because a paper id above 32767 would turn negative in a signed 16-bit field.
  EXPECT_EQ(static_cast<WORD>(driver.PaperSize()), form);

  QString driverName;
  ASSERT_TRUE(CPrinterDriver::GetPrinterDriverName(kPx4400, &driverName));
  std::unique_ptr<PrinterDC> dc = CreateDCW(driverName, kPx4400, {}, driver.DevMode());
  ASSERT_NE(dc, nullptr);
  // A zero offset and a printable width equal to the physical width mean that no margin is left on
  // the form.
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETX), 0);
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(PHYSICALWIDTH));
  // 400 / 25.4 * 600 is 9448.8, which rounds to 9449.
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALWIDTH), 9449);  // 400 mm at 600 dpi

  const int jobId = dc->StartDoc("Pictavo");
  ASSERT_GT(jobId, 0);
  ASSERT_GT(dc->StartPage(), 0);
  // Fills the whole printable area, which here is the whole page.
  dc->FillRect({0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)}, qRgb(0, 128, 0));
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->EndDoc(), 0);
  // The job is processed after EndDoc returns, so its output file may be read only when the queue
  // is idle.
  ASSERT_TRUE(vprinter::WaitUntilIdle(kPx4400));
  const QSizeF page = vprinter::PdfPageSize(vprinter::JobOutputFile(kPx4400, jobId));
  // 254 tenths of a millimetre make an inch of 72 points, so 4000 becomes 1133.86 points and the
  // height of 6000 becomes 1700.79.
  EXPECT_NEAR(page.width(), 4000 * 72 / 254.0, 0.01);
  EXPECT_NEAR(page.height(), 6000 * 72 / 254.0, 0.01);
  // The queue is shared, so the form must not stay behind for later tests.
  EXPECT_TRUE(driver.DeleteForm("Borderless 00"));
}

// Sets values that differ from the defaults wherever these are known, then reads them from the
// job's attributes, so a setting dropped on the way cannot pass unnoticed.
TEST(PrinterDriverJob, TheDeviceModesSettingsReachTheJob) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  ASSERT_TRUE(driver.SetPaperSourceId(258));  // Roll 2
  ASSERT_TRUE(driver.SetList2225Value(914));
  // Paper 66 is the standard id of A2, so the job must name it as PageSize "A2".
  zrpd::PaperSelection a2{66, 0, 0};
  ASSERT_TRUE(driver.SetItem(zrpd::kPaper, &a2));
  ASSERT_TRUE(driver.SetList2219Value(12));
  ASSERT_TRUE(driver.SetList2221Id(4096));
  ASSERT_TRUE(driver.SetCopies(3));

  // The driver name may be left empty: the printer name and the device mode are enough to create
  // the context.
  std::unique_ptr<PrinterDC> dc = CreateDCW({}, kPx4400, {}, driver.DevMode());
  ASSERT_NE(dc, nullptr);
  const int job = dc->StartDoc("Pictavo");
  ASSERT_GT(job, 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->FillRect({0, 0, 100, 100}, qRgb(0, 0, 0));
  ASSERT_GT(dc->EndDoc(), 0);
  ASSERT_TRUE(vprinter::WaitUntilIdle(kPx4400));

  // The numeric settings arrive as the text of PPD choices: source 258 as "Roll2", and media type,
  // quality and roll width as their digits.
  const QMap<QByteArray, QByteArray> attributes = vprinter::JobAttributes(job);
  EXPECT_EQ(attributes.value("PageSize"), "A2");
  EXPECT_EQ(attributes.value("InputSlot"), "Roll2");
  EXPECT_EQ(attributes.value("ZRMediaType"), "12");
  EXPECT_EQ(attributes.value("ZRQuality"), "4096");
  EXPECT_EQ(attributes.value("ZRRollWidth"), "914");
  EXPECT_EQ(attributes.value("copies"), "3");
  EXPECT_EQ(attributes.value("job-state"), "completed");
}

TEST(PrinterDriverState, PropertySheetShowsThePanelLockButNeverOffersIt) {
  // Changing the PPD's default panel mode from 0 to 2 makes this queue report the lock, which
  // cannot be chosen by hand.
  ASSERT_TRUE(vprinter::AddQueue("Zarno_PanelLocked", "zarno-px4400",
                                 {{"*DefaultZRPanelMode: 0", "*DefaultZRPanelMode: 2"}}));
  for (const QString& queue : {kPx4400, QStringLiteral("Zarno_PanelLocked")}) {
    const bool locked = queue != kPx4400;
    CPrinterDriver driver;
    ASSERT_TRUE(driver.SelectPrinter(queue));
    QWidget owner;
    // ShowDriverProperties blocks in the sheet's own event loop. The timer is queued first and
    // fires inside that loop, when the sheet is the active modal widget.
    QTimer::singleShot(0, [locked, queue] {
      auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      auto* panel = sheet->findChild<QComboBox*>("ZRPanelMode");
      ASSERT_NE(panel, nullptr);
      QStringList entries;
      for (int i = 0; i < panel->count(); ++i) entries << panel->itemText(i);
      // The lock is listed only while it is in force; otherwise a user could select a state that
      // belongs to the printer.
      EXPECT_EQ(entries, locked ? QStringList({"Off", "On", "Locked by the printer"}) : QStringList({"Off", "On"}))
          << queue.toStdString();
      EXPECT_EQ(panel->currentText(), locked ? "Locked by the printer" : "Off");
      EXPECT_EQ(panel->isEnabled(), !locked);
      // Closes the sheet, without which ShowDriverProperties would not return.
      sheet->reject();
    });
    // A rejected sheet gives null, so callers can tell a cancel from an accepted change.
    EXPECT_EQ(driver.ShowDriverProperties(&owner), nullptr);
  }
  vprinter::RemoveQueue("Zarno_PanelLocked");
}

TEST(PrinterDriverState, CopyPrinterStateSelectsTheSourcePrinterAndCopiesItsSettings) {
  CPrinterDriver source;
  ASSERT_TRUE(source.SelectPrinter(kPx4400));
  ASSERT_TRUE(source.SetList2221Id(16));
  ASSERT_TRUE(source.SetCopies(7));
  CPrinterDriver destination;
  // The destination starts on a different printer, so the copy has to change the selection as well
  // as the settings.
  ASSERT_TRUE(destination.SelectPrinter(kPx2400));
  CPrinterDriver::CopyPrinterState(&destination, &source);
  EXPECT_EQ(destination.PrinterName(), kPx4400);
  EXPECT_EQ(destination.DevMode()->dmCopies, 7);
  EXPECT_EQ(destination.GetList2221Id(), 16);
  // Compares the full size the driver reports, so the driver's own data is covered as well as the
  // public fields checked above.
  EXPECT_EQ(std::memcmp(destination.DevMode(), source.DevMode(), source.DevModeSize()), 0);
}

TEST(PrinterDriverState, PropertySheetEditsOrLeavesTheDeviceMode) {
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  QWidget owner;
  // Queues the answer to the next sheet, so it must be called before ShowDriverProperties, once
  // for each sheet.
  auto answerSheet = [](bool accept) {
    QTimer::singleShot(0, [accept] {
      auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      if (accept) sheet->findChild<QComboBox*>("ZRQuality")->setCurrentIndex(0);  // Draft
      accept ? sheet->accept() : sheet->reject();
    });
  };
  // Cancelling must leave the quality at its default of 2048.
  answerSheet(false);
  EXPECT_EQ(driver.ShowDriverProperties(&owner), nullptr);
  EXPECT_EQ(driver.GetList2221Id(), 2048);

  answerSheet(true);
  ASSERT_NE(driver.ShowDriverProperties(&owner), nullptr);
  EXPECT_TRUE(driver.HasSession());
  // Draft, the first entry of the quality list, has the id 16, so the accepted choice has reached
  // the device mode.
  EXPECT_EQ(driver.GetList2221Id(), 16);

  // Settings the printer cannot take together cannot be accepted.
  QTimer::singleShot(0, [] {
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    auto* ok = sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // The button is enabled before anything is changed, so its later state can only come from the
    // conflict.
    EXPECT_TRUE(ok->isEnabled());
    auto* source = sheet->findChild<QComboBox*>("InputSlot");
    // Manual feed takes single sheets and the paper chosen next is a roll length. Each is valid
    // alone; only the pair is refused.
    source->setCurrentIndex(source->findText("Manual Sheet Feed"));
    auto* paper = sheet->findChild<QComboBox*>("PageSize");
    paper->setCurrentIndex(paper->findText("Roll 44 in x 2000 mm"));
    EXPECT_FALSE(ok->isEnabled());
    // The sheet also has to say why the button is disabled.
    EXPECT_FALSE(sheet->findChild<QLabel*>("conflict")->text().isEmpty());
    sheet->reject();
  });
  EXPECT_EQ(driver.ShowDriverProperties(&owner), nullptr);
}

// The sheet keeps an output profile, intent and black-point choice per media type: each media
// type shows its own, the PPD's default stands first, and only an accepted sheet keeps them.
TEST(PrinterDriverState, PropertySheetChoosesTheOutputColourOfEachMediaType) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/icc";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString profilePath = folder + "/photo-glossy.icc";
  // The sheet offers profiles from this folder under their file names, so the file has to exist
  // before the sheet opens.
  ASSERT_TRUE(printer_profile::WritePhotoPrinterProfile(profilePath));
  // Choices are stored per printer outside the device mode and would survive from an earlier run,
  // so the test starts from an empty store.
  ASSERT_TRUE(OutputColourStore(kPx4400).Save({}));
  CPrinterDriver driver;
  ASSERT_TRUE(driver.SelectPrinter(kPx4400));
  QWidget owner;
  const auto answerSheet = [](bool accept, const std::function<void(QDialog&)>& edit) {
    QTimer::singleShot(0, [accept, edit] {
      auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      edit(*sheet);
      // Accepts through the OK button instead of calling accept, so the sheet is closed the way a
      // user closes it and a disabled button would not let it through.
      accept ? sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click() : sheet->reject();
    });
  };
  // Stops if the entry is missing: findText would give -1, and setting that index would silently
  // clear the selection.
  const auto choose = [](QDialog& sheet, const char* name, const QString& text) {
    auto* combo = sheet.findChild<QComboBox*>(name);
    ASSERT_NE(combo, nullptr) << name;
    ASSERT_GE(combo->findText(text), 0) << text.toStdString();
    combo->setCurrentIndex(combo->findText(text));
  };
  // One set of edits serves both the cancelled and the accepted sheet, so the outcome differs only
  // by the answer. The references it captures stay valid because each sheet closes before the test
  // ends.
  const auto chooseGlossyProfile = [&](QDialog& sheet) {
    auto* profile = sheet.findChild<QComboBox*>("outputProfile");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->itemText(0), "None: the printer's own colour handling");
    // An intent has no meaning without a profile, so the list is disabled until one is chosen.
    EXPECT_FALSE(sheet.findChild<QComboBox*>("renderingIntent")->isEnabled());
    choose(sheet, "outputProfile", "photo-glossy.icc");
    choose(sheet, "renderingIntent", "Relative colorimetric");
    // Compensation is on by default, so only switching it off shows that the box is really stored.
    sheet.findChild<QCheckBox*>("blackPointCompensation")->setChecked(false);
    // Another media type has its own choice, none so far.
    choose(sheet, "ZRMediaType", "Canvas");
    EXPECT_EQ(profile->currentIndex(), 0);
    EXPECT_TRUE(sheet.findChild<QCheckBox*>("blackPointCompensation")->isChecked());
    // Going back must bring up the earlier choice, so the open sheet has to remember the choices
    // of all media types edited so far.
    choose(sheet, "ZRMediaType", "Premium Glossy Photo Paper");
    EXPECT_EQ(profile->currentData().toString(), profilePath);
  };
  answerSheet(false, chooseGlossyProfile);
  EXPECT_EQ(driver.ShowDriverProperties(&owner), nullptr);
  // The edits lived only in the sheet, so the cancel leaves nothing in the store.
  EXPECT_TRUE(OutputColourStore(kPx4400).Choices().empty());

  answerSheet(true, chooseGlossyProfile);
  ASSERT_NE(driver.ShowDriverProperties(&owner), nullptr);
  const OutputColourChoices kept = OutputColourStore(kPx4400).Choices();
  // The store is keyed by media type, and "11" is the glossy paper. Canvas was shown but given no
  // profile, so it has no entry.
  EXPECT_EQ(kept, (OutputColourChoices{{"11", {profilePath, RenderingIntent::RelativeColorimetric, false}}}));

  // Opened again, the sheet shows the kept choice.
  answerSheet(false, [&](QDialog& sheet) {
    EXPECT_EQ(sheet.findChild<QComboBox*>("outputProfile")->currentData().toString(), profilePath);
    EXPECT_EQ(sheet.findChild<QComboBox*>("renderingIntent")->currentText(), "Relative colorimetric");
  });
  driver.ShowDriverProperties(&owner);
  // Empties the shared queue's store again, so that later jobs do not pick up this profile.
  OutputColourStore(kPx4400).Save({});
}

}  // namespace

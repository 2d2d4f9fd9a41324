#include "printing/PrintJob.h"

#include "app/ErrorReport.h"
#include "platform/resources/ResourceWidgets.h"
#include "printing/PrinterDriver.h"
#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/printing/VirtualPrinter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cups/cups.h>

#include <map>
#include <vector>

namespace {

using vprinter::kPx4400;

constexpr uint32_t kMessage7 = 5017;
constexpr uint32_t kMessage23 = 5195;

// The states of the queue's jobs made since `afterId`, by job id.
std::map<int, ipp_jstate_t> JobsAfter(const QString& queue, int afterId) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  std::map<int, ipp_jstate_t> states;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id > afterId) states[jobs[i].id] = jobs[i].state;
  cupsFreeJobs(count, jobs);
  return states;
}

int LastJobId(const QString& queue) {
  const std::map<int, ipp_jstate_t> jobs = JobsAfter(queue, 0);
  return jobs.empty() ? 0 : jobs.rbegin()->first;
}

// Presses the progress window's Cancel button as soon as that window handles events, while the
// first picture prints.
class CancelPresser {
 public:
  CancelPresser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* cancel = qobject_cast<QAbstractButton*>(FindControl(window, 2)); cancel && window->isVisible()) {
          cancel->click();
          timer_.stop();
        }
    });
    timer_.start(0);
  }
  bool Pressed() const { return !timer_.isActive(); }

 private:
  QTimer timer_;
};

int CountIn(const std::map<int, ipp_jstate_t>& jobs, ipp_jstate_t state) {
  int count = 0;
  for (const auto& [id, jobState] : jobs) count += jobState == state;
  return count;
}

// The main window over a work list of pictures, a driver on a virtual printer's queue and a
// stand-in for the print dialog's window.
class PrintJobTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    UseQueue(kPx4400);
  }

  void UseQueue(const QString& queue) {
    queue_ = queue;
    ASSERT_TRUE(driver_.SelectPrinter(queue));
    ASSERT_TRUE(snapshot_.SelectPrinter(queue));
    firstJob_ = LastJobId(queue);
  }

  PrintJobSettings Settings(int layoutMode = kLayoutFit) {
    PrintJobSettings settings;
    settings.app = app_.get();
    settings.driver = &driver_;
    settings.snapshot = &snapshot_;
    settings.printerName = queue_;
    settings.layoutMode = layoutMode;
    settings.dialog = &dialog_;
    settings.saveSelections = [this] { ++selectionsSaved_; };
    settings.setPaper = [this](int id) {
      zrpd::PaperSelection paper{static_cast<WORD>(id), 0, 0};
      return driver_.SetItem(zrpd::kPaper, &paper) != FALSE;
    };
    return settings;
  }

  PrintJobOutcome Print(const PrintJobSettings& settings) {
    const PrintJobOutcome outcome = RunPrintJob(settings);
    EXPECT_TRUE(vprinter::WaitUntilIdle(queue_));
    return outcome;
  }

  std::map<int, ipp_jstate_t> Jobs() { return JobsAfter(queue_, firstJob_); }

  QString Message(uint32_t stringId) { return FormatResText(LoadResString(stringId), {"001"}); }

  CThumbItem* Item(const QString& name) {
    for (CThumbItem* item : Images().CurrentChain().Visible())
      if (item->fileName == name) return item;
    return nullptr;
  }

  // Corrected RAW pictures in the work list, all selected; each prints from a copy developed
  // into the work folder. Answers their paths.
  QStringList LoadCorrectedRaws(const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) {
      paths << folder_ + "/" + name;
      EXPECT_TRUE(fixtures::WriteRaw(paths.last(), fixtures::QuadrantPicture(96, 64)));
      Images().AddWorkImage(paths.last(), 0, kEditCorrected, 0);
    }
    frame_->EnterWorkListMode(true);
    FinishLoading();
    Select(names);
    return paths;
  }

  // The JPEG copies in the work folder.
  QStringList WorkCopies() { return QDir(folder_).entryList({"*.jpg"}, QDir::Files); }

  // Removes the job's borderless forms; answers how many there were.
  int RemoveJobForms() {
    const QString baseName = LoadResString(kAppTitleStringId);
    int removed = 0;
    for (int i = 0; i <= CPrinterDriver::kLastFormIndex; ++i)
      removed += driver_.DeleteForm(CPrinterDriver::FormName(baseName, i)) ? 1 : 0;
    return removed;
  }

  int32_t JobFlag() {
    int32_t flag = -1;
    driver_.GetItem(zrpd::kJobFlag, &flag);
    return flag;
  }

  CPrinterDriver driver_;
  CPrinterDriver snapshot_;
  QDialog dialog_;
  QString queue_;
  int firstJob_ = 0;
  int selectionsSaved_ = 0;
};

TEST_F(PrintJobTest, EachSelectedImageIsItsOwnJobAndAGarbledOneIsAbortedWithMessage23) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
  QFile garbled(Item("3.jpg")->path);
  ASSERT_TRUE(garbled.open(QIODevice::WriteOnly | QIODevice::Truncate));
  garbled.write(QByteArray(4096, 'x'));
  garbled.close();

  const PrintJobOutcome outcome = Print(Settings());

  EXPECT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.code, kPrintOk);
  EXPECT_TRUE(outcome.CloseDialog());
  // The third job was made and cancelled with nothing submitted: the scheduler drops it.
  std::vector<int> completed;
  for (const auto& [id, state] : Jobs())
    if (state == IPP_JSTATE_COMPLETED) completed.push_back(id - firstJob_);
  EXPECT_EQ(completed, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(presenter_.texts, QStringList{Message(kMessage23)});
  EXPECT_EQ(selectionsSaved_, 1);
  EXPECT_EQ(app_->m_strPrinterName, queue_);
  EXPECT_TRUE(dialog_.isEnabled());
}

TEST_F(PrintJobTest, AFailedLastImageKeepsTheDialogOpen) {
  LoadWorkList({"1.jpg", "2.jpg"});
  Select({"1.jpg", "2.jpg"});
  QFile::remove(Item("2.jpg")->path);

  const PrintJobOutcome outcome = Print(Settings());

  EXPECT_EQ(outcome.code, kPrintImageNotDrawn);
  EXPECT_FALSE(outcome.CloseDialog());
  EXPECT_EQ(CountIn(Jobs(), IPP_JSTATE_COMPLETED), 1);
  EXPECT_EQ(app_->m_strPrinterName, "Zarno PX-4400") << "the program's printer stays";
}

TEST_F(PrintJobTest, NothingSelectedClosesWithoutAJobAndRestoresPaperAndJobFlag) {
  LoadWorkList({"1.jpg"});
  Select({});
  const int paperBefore = driver_.PaperSize();

  const PrintJobOutcome outcome = Print(Settings());

  EXPECT_TRUE(outcome.CloseDialog());
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(presenter_.texts.isEmpty());
  EXPECT_EQ(driver_.PaperSize(), paperBefore);
  EXPECT_EQ(JobFlag(), 0);
}

TEST_F(PrintJobTest, ASingleImagePrintsExactlyItAmongSelectedImages) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  PrintJobSettings settings = Settings();
  settings.singleImage = Item("2.jpg");

  EXPECT_TRUE(Print(settings).CloseDialog());
  EXPECT_EQ(Jobs().size(), 1u);
}

TEST_F(PrintJobTest, ItemFieldsAreRestoredAfterTheirTurnForThePage) {
  LoadWorkList({"wide.jpg"});
  Select({"wide.jpg"});
  CThumbItem* item = Item("wide.jpg");
  item->quarterTurns = 2;
  item->appliedEdits = kEditTurned;
  const RECT imageRect = item->imageRect;
  ASSERT_FALSE(imageRect.IsEmpty());

  EXPECT_TRUE(Print(Settings(kLayoutFill)).CloseDialog());
  EXPECT_EQ(item->quarterTurns, 2);
  EXPECT_EQ(item->appliedEdits, kEditTurned);
  EXPECT_EQ(item->imageRect, imageRect);
}

TEST_F(PrintJobTest, CopiesReachTheJob) {
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});
  ASSERT_TRUE(driver_.SetCopies(3));

  EXPECT_TRUE(Print(Settings()).CloseDialog());
  const std::map<int, ipp_jstate_t> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(vprinter::JobAttributes(jobs.begin()->first).value("copies"), "3");
}

TEST_F(PrintJobTest, CancelInTheProgressWindowRefusesEveryLaterJobStart) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  CancelPresser presser;

  const PrintJobOutcome outcome = Print(Settings());

  EXPECT_TRUE(presser.Pressed()) << "the Cancel button was never reachable";
  EXPECT_EQ(outcome.code, kPrintCancelled);
  EXPECT_FALSE(outcome.CloseDialog());
  const std::map<int, ipp_jstate_t> jobs = Jobs();
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_EQ(CountIn(jobs, IPP_JSTATE_COMPLETED), 1);
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(PrintJobTest, AQueueThatRejectsJobsGivesMessage7AndKeepsTheDialogOpen) {
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});
  ASSERT_TRUE(vprinter::RunCupsTool("cupsreject", {queue_}));
  const PrintJobOutcome outcome = Print(Settings());
  vprinter::RunCupsTool("cupsaccept", {queue_});

  EXPECT_EQ(outcome.code, kPrintJobNotStarted);
  EXPECT_FALSE(outcome.CloseDialog());
  EXPECT_EQ(presenter_.texts, QStringList{Message(kMessage7)});
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(PrintJobTest, BorderlessPaperIsTheImagesOwnSizeWithinTheDriversLimits) {
  int32_t borderless = 3;
  ASSERT_TRUE(driver_.SetItem(zrpd::kBorderless, &borderless));
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});
  CThumbItem* item = Item("1.jpg");
  struct Case {
    RECT image;
    QSizeF paperTenths;
  };
  // Tall images under option 2 are not turned; the PX-4400 takes custom sizes from 8 inches
  // wide, so a narrower image's form grows to that width with its aspect ratio.
  for (const Case& c : {Case{{0, 0, 2500, 3750}, {2500, 3750}}, Case{{0, 0, 2000, 3000}, {2032, 3048}}}) {
    item->imageRect = c.image;
    PrintJobSettings settings = Settings(kLayoutBorderless);
    settings.orientOption = 2;

    EXPECT_EQ(Print(settings).code, kPrintOk);
    const QSizeF page = vprinter::PdfPageSize(vprinter::JobOutputFile(queue_, LastJobId(queue_)));
    EXPECT_NEAR(page.width(), c.paperTenths.width() * 72 / 254.0, 0.01) << c.image.right;
    EXPECT_NEAR(page.height(), c.paperTenths.height() * 72 / 254.0, 0.01) << c.image.right;
    EXPECT_EQ(item->imageRect, c.image) << "restored after the job";
  }
  driver_.CleanupForms(LoadResString(kAppTitleStringId));
}

TEST_F(PrintJobTest, BorderlessStillPrintsWhenEveryFormNameIsTaken) {
  const QString baseName = LoadResString(kAppTitleStringId);
  for (int i = 0; i <= CPrinterDriver::kLastFormIndex; ++i) ASSERT_NE(driver_.AddForm(1000 + i, 1500, baseName), 0);
  ASSERT_EQ(driver_.AddForm(999, 1500, baseName), 0) << "every name is taken";
  int32_t borderless = 3;
  ASSERT_TRUE(driver_.SetItem(zrpd::kBorderless, &borderless));
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});

  const PrintJobOutcome outcome = Print(Settings(kLayoutBorderless));

  EXPECT_EQ(outcome.code, kPrintOk);
  EXPECT_EQ(CountIn(Jobs(), IPP_JSTATE_COMPLETED), 1);
  EXPECT_TRUE(presenter_.texts.isEmpty());
  driver_.CleanupForms(baseName);
  driver_.DeleteForm(CPrinterDriver::FormName(baseName, CPrinterDriver::kLastFormIndex));
}

// A run that stops early, cancelled or failed, leaves no developed copy in the work folder and
// never touches an original; after Cancel no form is made for a later image.
TEST_F(PrintJobTest, ARunThatStopsEarlyLeavesNoDevelopedCopies) {
  const QStringList raws = LoadCorrectedRaws({"r1.kd2", "r2.kd2", "r3.kd2"});
  std::map<QString, QByteArray> originals;
  for (const QString& raw : raws) {
    originals[raw] = testenv::ReadTextFile(raw);
    ASSERT_FALSE(originals[raw].isEmpty());
  }

  {
    int32_t borderless = 3;
    ASSERT_TRUE(driver_.SetItem(zrpd::kBorderless, &borderless));
    CancelPresser presser;
    const PrintJobOutcome outcome = Print(Settings(kLayoutBorderless));
    EXPECT_TRUE(presser.Pressed());
    EXPECT_EQ(outcome.code, kPrintCancelled);
    EXPECT_EQ(CountIn(Jobs(), IPP_JSTATE_COMPLETED), 1);
    EXPECT_EQ(RemoveJobForms(), 1) << "a form was made after Cancel";
    EXPECT_EQ(WorkCopies(), QStringList{}) << "after Cancel";
    borderless = 0;
    driver_.SetItem(zrpd::kBorderless, &borderless);
  }
  {
    ASSERT_TRUE(vprinter::RunCupsTool("cupsreject", {queue_}));
    const PrintJobOutcome outcome = Print(Settings());
    vprinter::RunCupsTool("cupsaccept", {queue_});
    EXPECT_EQ(outcome.code, kPrintJobNotStarted);
    EXPECT_EQ(WorkCopies(), QStringList{}) << "after a failed run";
  }
  for (const QString& raw : raws) EXPECT_EQ(testenv::ReadTextFile(raw), originals[raw]) << raw.toStdString();
}

}  // namespace

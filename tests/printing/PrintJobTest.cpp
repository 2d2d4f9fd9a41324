#include "printing/PrintJob.h"

#include "app/ErrorReport.h"
#include "imaging/ImageCorrection.h"
#include "platform/colour/ColourDifference.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/spooler/OutputColour.h"
#include "platform/spooler/PrinterDC.h"
#include "printing/PagePreview.h"
#include "printing/PrintConfigDlg.h"
#include "printing/PrinterDriver.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/printing/InkBounds.h"
#include "tests/printing/PrintedChart.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/ColourChart.h"
#include "tests/support/OtherPrograms.h"
#include "tests/support/PrinterProfile.h"
#include "tests/support/LogRecorder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTransform>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using vprinter::InkBounds;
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

// The id of a job made on the queue and purged at once: every job after it is one the test made.
// Ids count across all queues, including those an earlier test removed together with their jobs,
// so the queue's own last job is no such mark.
int MarkJobId(const QString& queue) {
  const QByteArray name = queue.toUtf8();
  const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "mark", 0, nullptr);
  if (id > 0 && cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), id, 1) != IPP_STATUS_OK) return 0;
  return id;
}

// Runs `action` once, inside the first paint of the progress window's bar at `position` or
// beyond: at that point of the job's run, while the job is busy. Position 110 is the first
// picture sent; 1 is the first picture being drawn, 100 the first picture drawn and not yet sent.
class AtBarPosition : public QObject {
 public:
  AtBarPosition(int position, std::function<void(QProgressBar*)> action)
      : position_(position), action_(std::move(action)) {
    QObject::connect(&watcher_, &QTimer::timeout, [this] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* bar = qobject_cast<QProgressBar*>(FindControl(window, 2171)); bar && bar->window() == window) {
          bar->installEventFilter(this);
          watcher_.stop();
        }
    });
    watcher_.start(0);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events still come while the bar is destroyed, when it is no progress bar any more.
    auto* bar = qobject_cast<QProgressBar*>(watched);
    if (bar && event->type() == QEvent::Paint && !done_ && bar->value() >= position_) {
      done_ = true;
      action_(bar);
    }
    return false;
  }

 private:
  int position_;
  std::function<void(QProgressBar*)> action_;
  QTimer watcher_;
  bool done_ = false;
};

// Clicks the progress window's Cancel button as a user does while the job is busy: the click is
// queued once the bar has reached `position` and taken whenever the job next handles events.
class QueuedCancelClick {
 public:
  explicit QueuedCancelClick(int position)
      : atPosition_(position, [this](QProgressBar* bar) {
          auto* cancel = qobject_cast<QAbstractButton*>(FindControl(bar->window(), 2));
          QMetaObject::invokeMethod(cancel, [this, cancel] {
            cancel->click();
            clicked_ = true;
          }, Qt::QueuedConnection);
        }) {}
  bool Clicked() const { return clicked_; }

 private:
  bool clicked_ = false;
  AtBarPosition atPosition_;
};


// The pictures a PDF embeds, extracted with `pdfimages` (`-j`: JPEGs as their own bytes, the
// rest as PNG), in page order.
QStringList ExtractedPictures(const QString& pdf, const QString& folder) {
  EXPECT_TRUE(vprinter::RunCupsTool("pdfimages", {"-j", "-png", pdf, folder + "/picture"}));
  QStringList files = QDir(folder).entryList({"picture-*"}, QDir::Files, QDir::Name);
  for (QString& file : files) file = folder + "/" + file;
  return files;
}

// Whether two pictures of one size differ by at most `tolerance` in any channel of any pixel.
bool PixelsNear(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return false;
  const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x) {
      const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        return false;
    }
  return true;
}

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
    // A driver session belongs to one printer.
    driver_.CloseSession();
    snapshot_.CloseSession();
    ASSERT_TRUE(driver_.SelectPrinter(queue));
    ASSERT_TRUE(snapshot_.SelectPrinter(queue));
    firstJob_ = MarkJobId(queue);
    ASSERT_GT(firstJob_, 0) << cupsLastErrorString();
  }

  PrintJobSettings Settings(int layoutMode = kLayoutFit) {
    PrintJobSettings settings;
    settings.host = app_.get();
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

  // One picture in the work list, selected, with the item's turns.
  CThumbItem* LoadOne(const QString& path, int32_t quarterTurns, int32_t appliedEdits) {
    Images().AddWorkImage(path, quarterTurns, appliedEdits, 0);
    frame_->EnterWorkListMode(true);
    FinishLoading();
    const QString name = QFileInfo(path).fileName();
    Select({name});
    return Item(name);
  }

  // The PDF of the queue's last job.
  QString LastOutput() { return vprinter::JobOutputFile(queue_, LastJobId(queue_)); }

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

// The print dialog is the active modal window while the job runs, and the progress window is
// kept on top of it: a message owned by the dialog would open under the progress window.
TEST_F(PrintJobTest, AMessageDuringTheJobComesAboveTheProgressWindow) {
  LoadWorkList({"1.jpg", "2.jpg"});
  Select({"1.jpg", "2.jpg"});
  QFile garbled(Item("1.jpg")->path);
  ASSERT_TRUE(garbled.open(QIODevice::WriteOnly | QIODevice::Truncate));
  garbled.write(QByteArray(4096, 'x'));
  garbled.close();
  dialog_.setWindowModality(Qt::ApplicationModal);
  dialog_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  QWidget* progressWindow = nullptr;
  QWidget* owner = nullptr;
  presenter_.onShow = [&](QWidget* shownOver) {
    owner = shownOver ? shownOver->window() : nullptr;
    // The window that holds the bar itself (the dialog holds it too, as the window's parent).
    for (QWidget* window : QApplication::topLevelWidgets())
      if (const QWidget* bar = FindControl(window, 2171); bar && bar->window() == window && window->isVisible())
        progressWindow = window;
  };

  Print(Settings());

  EXPECT_EQ(presenter_.texts, QStringList{Message(kMessage23)});
  ASSERT_NE(progressWindow, nullptr) << "the progress window was not up when the message came";
  EXPECT_EQ(owner, progressWindow);
  EXPECT_EQ(CountIn(Jobs(), IPP_JSTATE_COMPLETED), 1);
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

// Cancel is taken before the next job starts, and a picture not yet sent when it comes is
// never sent: a click after the first picture went leaves exactly that one job, a click while
// the first picture is drawn leaves none.
TEST_F(PrintJobTest, NoJobStartsOrIsSentAfterCancelIsClicked) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  struct Case {
    int position;
    int jobsSent;
  };
  for (const Case& c : {Case{110, 1}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << "clicked at " << c.position);
    firstJob_ = MarkJobId(queue_);
    QueuedCancelClick click(c.position);

    const PrintJobOutcome outcome = Print(Settings());

    EXPECT_TRUE(click.Clicked()) << "the Cancel button was never reachable";
    EXPECT_EQ(outcome.code, kPrintCancelled);
    EXPECT_FALSE(outcome.CloseDialog());
    EXPECT_EQ(CountIn(Jobs(), IPP_JSTATE_COMPLETED), c.jobsSent);
    EXPECT_TRUE(presenter_.texts.isEmpty());
  }
}

// The progress window's counter is painted as soon as it changes: whenever the bar paints, the
// counter already shows its current text, not the one of the picture before.
TEST_F(PrintJobTest, TheProgressCounterIsPaintedWhenItChanges) {
  LoadWorkList({"1.jpg", "2.jpg"});
  Select({"1.jpg", "2.jpg"});
  struct PaintRecorder : QObject {
    QLabel* text = nullptr;
    QStringList painted;
    int stale = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() != QEvent::Paint) return false;
      if (watched == static_cast<QObject*>(text)) painted << text->text();
      else if (painted.isEmpty() || painted.last() != text->text()) ++stale;
      return false;
    }
  } recorder;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* text = qobject_cast<QLabel*>(FindControl(window, 2170)); text && text->window() == window) {
        recorder.text = text;
        text->installEventFilter(&recorder);
        FindControl(window, 2171)->installEventFilter(&recorder);
        watcher.stop();
      }
  });
  watcher.start(0);

  ASSERT_EQ(Print(Settings()).code, kPrintOk);
  const QString format = LoadResString(5166);
  EXPECT_TRUE(recorder.painted.contains(FormatResText(format, {"2", "2"}))) << recorder.painted.join(" | ").toStdString();
  EXPECT_EQ(recorder.stale, 0) << recorder.painted.join(" | ").toStdString();
}

// The spooler's own reason for refusing the job goes into the message and the log.
TEST_F(PrintJobTest, AQueueThatRejectsJobsGivesTheSpoolersReasonAndKeepsTheDialogOpen) {
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});
  ASSERT_TRUE(vprinter::RunCupsTool("cupsreject", {queue_}));
  const LogRecorder log;
  const PrintJobOutcome outcome = Print(Settings());
  vprinter::RunCupsTool("cupsaccept", {queue_});

  EXPECT_EQ(outcome.code, kPrintJobNotStarted);
  EXPECT_FALSE(outcome.CloseDialog());
  EXPECT_TRUE(Jobs().empty());
  ASSERT_EQ(presenter_.texts.size(), 1);
  const QString reason = "is not accepting jobs";
  EXPECT_TRUE(presenter_.texts[0].contains(reason)) << presenter_.texts[0].toStdString();
  EXPECT_TRUE(presenter_.texts[0].startsWith(FormatResText(LoadResString(5455), {"001"}).section('\n', 0, 0)));
  const QStringList logged = LogRecorder::Of("pictavo.printing");
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                          [&](const QString& line) { return line.contains(queue_) && line.contains(reason); }))
      << LogRecorder::Messages().join("\n").toStdString();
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
  // wide, so a narrower image's form grows to that width with its aspect ratio. A wide image is
  // turned three quarters, and its form is the turned picture's: tall as well.
  for (const Case& c : {Case{{0, 0, 2500, 3750}, {2500, 3750}}, Case{{0, 0, 2000, 3000}, {2032, 3048}},
                        Case{{0, 0, 3750, 2500}, {2500, 3750}}}) {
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

// On a roll narrower than the printer's widest, a borderless form is fitted to the roll loaded:
// 1200 x 800 mm pictures on the PX-4400's Roll 2 at 24 in come out 610 mm wide.
TEST_F(PrintJobTest, ABorderlessFormFitsTheRollWidthChosen) {
  ASSERT_TRUE(driver_.SetPaperSourceId(258));
  ASSERT_TRUE(driver_.SetList2225Value(610));
  int32_t borderless = 3;
  ASSERT_TRUE(driver_.SetItem(zrpd::kBorderless, &borderless));
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});
  Item("1.jpg")->imageRect = {0, 0, 12000, 8000};

  ASSERT_EQ(Print(Settings(kLayoutBorderless)).code, kPrintOk);
  const int job = LastJobId(queue_);
  EXPECT_EQ(vprinter::JobAttributes(job).value("ZRRollWidth"), "610");
  const QSizeF page = vprinter::PdfPageSize(vprinter::JobOutputFile(queue_, job));
  EXPECT_NEAR(page.width(), 6100 * 72 / 254.0, 0.01);
  EXPECT_NEAR(page.height(), 8000.0 * 6100 / 12000 * 72 / 254.0, 1.0);
  driver_.CleanupForms(LoadResString(kAppTitleStringId));
}

// The borderless orientation options print the sheet their pictures show, through the dialog's
// own controls: option 1 a sheet wider than long, option 2 one longer than wide, whichever way
// the picture lies.
TEST_F(PrintJobTest, EachBorderlessOrientationPrintsTheSheetItsPictureShows) {
  LoadWorkList({"1.jpg"});
  Select({"1.jpg"});
  CThumbItem* item = Item("1.jpg");
  app_->m_strPrinterName = kPx4400;
  CPrintConfigDlg& dialog = app_->m_printConfigDlg;
  const auto click = [](QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); };
  // Whether the sheet in a layout picture is wider than long.
  const auto wideSheet = [](QWidget* picture) {
    const QImage image = qobject_cast<QLabel*>(picture)->pixmap().toImage();
    QRect sheet;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) sheet |= QRect(x, y, 1, 1);
    return sheet.width() > sheet.height();
  };
  struct Option {
    int radio;
    int picture;
    bool wide;
  };
  for (const RECT picture : {RECT{0, 0, 2000, 3000}, RECT{0, 0, 3000, 2000}}) {
    for (const Option& option : {Option{pcd::kOrientation1, 2207, true}, Option{pcd::kOrientation2, 2209, false}}) {
      SCOPED_TRACE(testing::Message() << picture.right << " x " << picture.bottom << ", radio " << option.radio);
      item->imageRect = picture;
      bool pictureWide = !option.wide;
      QTimer::singleShot(0, [&] {
        if (!dialog.Window()) return;
        auto* box = qobject_cast<QAbstractButton*>(dialog.Control(pcd::kBorderlessBox));
        if (!box->isChecked()) click(box);
        click(dialog.Control(option.radio));
        pictureWide = wideSheet(dialog.Control(option.picture));
        click(dialog.Control(pcd::kPrintButton));
      });
      ASSERT_EQ(dialog.DoModal(frame_), IDOK);
      ASSERT_TRUE(vprinter::WaitUntilIdle(queue_));
      const QSizeF page = vprinter::PdfPageSize(LastOutput());
      EXPECT_EQ(page.width() > page.height(), option.wide) << page.width() << " x " << page.height();
      EXPECT_EQ(pictureWide, option.wide) << "the picture beside the option shows another sheet";
    }
  }
  driver_.CleanupForms(LoadResString(kAppTitleStringId));
}

// Before anything prints, the dialog says when the fixed scale makes a picture larger than the
// paper's printable area: a 300 x 200 mm picture at 100 % on A4 is cropped, at 50 % it is not.
TEST_F(PrintJobTest, TheDialogSaysWhenAFixedScaleCropsAPicture) {
  LoadWorkList({"1.jpg", "2.jpg"});
  Select({"1.jpg", "2.jpg"});
  Item("1.jpg")->imageRect = {0, 0, 3000, 2000};
  Item("2.jpg")->imageRect = {0, 0, 500, 400};
  app_->m_strPrinterName = kPx4400;
  CPrintConfigDlg& dialog = app_->m_printConfigDlg;
  QStringList shown;
  QTimer::singleShot(0, [&] {
    QDialog* window = dialog.Window();
    if (!window) return;
    const auto status = [&] { return window->findChild<QLabel*>(pcd::kStatusLineName)->text(); };
    const auto scale = [&](const QString& percent) {
      auto* edit = qobject_cast<QLineEdit*>(dialog.Control(pcd::kScaleEdit));
      edit->setFocus();
      edit->setText(percent);
      QFocusEvent out(QEvent::FocusOut);
      QApplication::sendEvent(edit, &out);
      shown << status();
    };
    QWidget* radio = dialog.Control(pcd::kScaleRadio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    scale("100");
    scale("50");
    scale("100");
    radio = dialog.Control(pcd::kFitRadio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    shown << status();
    QTest::keyClick(window, Qt::Key_Escape);
  });
  dialog.DoModal(frame_);

  const QString cropped = FormatResText(LoadResString(kCroppedImageStringId), {"1.jpg"});
  EXPECT_EQ(shown, (QStringList{cropped, QString(), cropped, QString()}));
}

// The page preview shows each picture where the job prints it: for fill, fit, fixed scales (one
// that crops) and borderless, with the picture as stored and turned by the user, the preview's
// paper is the printed page's size and its picture, cropped to the printable area, covers what
// the printed page inks. A picture of 300 x 200 pixels printed this large warns of its resolution.
TEST_F(PrintJobTest, ThePreviewShowsThePictureWhereThePagePrintsIt) {
  const QString path = folder_ + "/black.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::SolidPicture(300, 200, Qt::black)));
  CThumbItem* item = LoadOne(path, 0, 0);
  app_->m_strPrinterName = kPx4400;
  CPrintConfigDlg& dialog = app_->m_printConfigDlg;
  const auto click = [](QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); };
  struct Case {
    const char* name;
    int radio;
    const char* scale;
    int32_t itemTurns;
    bool borderless;
  };
  constexpr int kRenderDpi = 75;  // an eighth of the page's resolution
  for (const Case& c : {Case{"fill", pcd::kFillRadio, "", 0, false}, Case{"fit", pcd::kFitRadio, "", 0, false},
                        Case{"fit, turned by the user", pcd::kFitRadio, "", 1, false},
                        Case{"fixed 50 %", pcd::kScaleRadio, "50", 0, false},
                        Case{"fixed 100 %, cropped", pcd::kScaleRadio, "100", 0, false},
                        Case{"borderless", 0, "", 0, true}}) {
    SCOPED_TRACE(c.name);
    item->imageRect = {0, 0, 3000, 2000};
    item->quarterTurns = c.itemTurns;
    PlannedPage shown;
    QString info;
    QTimer::singleShot(0, [&] {
      QDialog* window = dialog.Window();
      if (!window) return;
      auto* box = qobject_cast<QAbstractButton*>(dialog.Control(pcd::kBorderlessBox));
      if (box->isChecked() != c.borderless) click(box);
      if (c.radio) click(dialog.Control(c.radio));
      if (*c.scale) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.Control(pcd::kScaleEdit));
        edit->setFocus();
        edit->setText(c.scale);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
      }
      shown = window->findChild<PagePreview*>(pcd::kPreviewName)->Page();
      info = window->findChild<QLabel*>(pcd::kPreviewInfoName)->text();
      click(dialog.Control(pcd::kPrintButton));
    });
    ASSERT_EQ(dialog.DoModal(frame_), IDOK);
    ASSERT_TRUE(vprinter::WaitUntilIdle(queue_));
    ASSERT_GT(shown.dpiX, 0) << "the preview showed no page";
    const QString pdf = LastOutput();
    const QSizeF page = vprinter::PdfPageSize(pdf);
    EXPECT_NEAR(page.width(), shown.paper.cx * 72.0 / shown.dpiX, 1.0);
    EXPECT_NEAR(page.height(), shown.paper.cy * 72.0 / shown.dpiY, 1.0);
    const RECT& printable = shown.printable;
    const RECT& picture = shown.picture;
    const double scale = double(kRenderDpi) / shown.dpiX;
    const QRectF expected(std::max(picture.left, printable.left) * scale, std::max(picture.top, printable.top) * scale,
                          (std::min(picture.right, printable.right) - std::max(picture.left, printable.left)) * scale,
                          (std::min(picture.bottom, printable.bottom) - std::max(picture.top, printable.top)) * scale);
    const QRect ink = InkBounds(vprinter::RenderPdf(pdf, kRenderDpi));
    EXPECT_NEAR(ink.left(), expected.left(), 1.5);
    EXPECT_NEAR(ink.top(), expected.top(), 1.5);
    EXPECT_NEAR(ink.right() + 1, expected.right(), 1.5);
    EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), 1.5);
    const int across = shown.quarterTurns % 2 ? 200 : 300;
    const int ppi = static_cast<int>(across / (double(picture.right - picture.left) / shown.dpiX));
    EXPECT_TRUE(info.contains(FormatResText(LoadResString(kPreviewLowPpiStringId), {QString::number(ppi)})))
        << info.toStdString();
  }
  driver_.CleanupForms(LoadResString(kAppTitleStringId));
}

// The preview starts at the focused picture and its buttons step through the printed pictures,
// round to the first again; each picture shows its own page.
TEST_F(PrintJobTest, ThePreviewStepsThroughThePicturesToPrint) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  Item("1.jpg")->imageRect = {0, 0, 1000, 1000};
  Item("2.jpg")->imageRect = {0, 0, 1000, 2000};
  Item("3.jpg")->imageRect = {0, 0, 2000, 1000};
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) Item(name)->focused = QString(name) == "2.jpg";
  app_->m_strPrinterName = kPx4400;
  CPrintConfigDlg& dialog = app_->m_printConfigDlg;
  const auto picture = [](const PlannedPage& page) { return QSize(page.picture.Width(), page.picture.Height()); };
  QStringList numbers;
  std::vector<QSize> pictures;
  QTimer::singleShot(0, [&] {
    QDialog* window = dialog.Window();
    if (!window) return;
    const auto record = [&] {
      numbers << window->findChild<QLabel*>(pcd::kPreviewInfoName)->text().section('\n', 0, 0);
      pictures.push_back(picture(window->findChild<PagePreview*>(pcd::kPreviewName)->Page()));
    };
    record();
    for (const char* button : {pcd::kPreviewNextName, pcd::kPreviewNextName, pcd::kPreviewPreviousName}) {
      QTest::mouseClick(window->findChild<QWidget*>(button), Qt::LeftButton);
      record();
    }
    QTest::keyClick(window, Qt::Key_Escape);
  });
  dialog.DoModal(frame_);

  const auto number = [](int n) { return FormatResText(LoadResString(kPreviewPictureStringId), {QString::number(n), "3"}); };
  EXPECT_EQ(numbers, (QStringList{number(2), number(3), number(1), number(3)}));
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_NE(pictures[0], pictures[2]);
  // The wide third picture is turned for the portrait page: it shows as tall as the second.
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(pictures[3], pictures[1]);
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
    QueuedCancelClick click(110);
    const PrintJobOutcome outcome = Print(Settings(kLayoutBorderless));
    EXPECT_TRUE(click.Clicked());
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

// An unedited JPEG reaches the printer as its own bytes, whatever its Exif orientation and the
// item's turns: the page turns it, as the grid shows it.
TEST_F(PrintJobTest, AnUneditedJpegIsEmbeddedAsItsOwnBytesTurnedByThePage) {
  struct Case {
    int orientation;
    int32_t itemTurns;
  };
  int row = 0;
  for (const Case& c : {Case{1, 0}, Case{6, 0}, Case{6, 1}, Case{1, 3}, Case{3, 0}, Case{2, 0}, Case{4, 1}, Case{5, 0},
                        Case{7, 0}}) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", item turns " << c.itemTurns);
    fixtures::PictureOptions options;
    options.orientation = c.orientation;
    // Square, so that the layout itself never turns it.
    const QString path = folder_ + "/square" + QString::number(row++) + ".jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(240, 240), options));
    LoadOne(path, c.itemTurns, c.itemTurns ? kEditTurned : 0);

    ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
    const QString pdf = LastOutput();
    QTemporaryDir extracted;
    const QStringList pictures = ExtractedPictures(pdf, extracted.path());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].endsWith(".jpg"));
    EXPECT_EQ(testenv::ReadTextFile(pictures[0]), testenv::ReadTextFile(path));

    QImageReader upright(path);
    upright.setAutoTransform(true);
    const QImage shown = upright.read().transformed(QTransform().rotate(90.0 * c.itemTurns));
    const QImage page = vprinter::RenderPdf(pdf, 50);
    const QRect ink = InkBounds(page);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(fixtures::QuadrantsOf(page.copy(ink)), fixtures::QuadrantsOf(shown));
  }
}

// Pixel pictures print losslessly: a TIFF as its decoded pixels (8 bits a sample, from 16-bit
// samples too), a corrected JPEG as the corrected pixels (not its original bytes).
TEST_F(PrintJobTest, TiffAndCorrectedJpegAreEmbeddedAsTheirPixels) {
  // Square, so that the layout itself never turns it.
  const QImage scene = fixtures::QuadrantPicture(128, 128);
  const QString tiff = folder_ + "/scene.tif";
  ASSERT_TRUE(fixtures::WriteTiff(tiff, {scene}));
  // A 16-bit master prints as its 8-bit picture.
  const QString deepTiff = folder_ + "/scene16.tif";
  fixtures::PictureOptions deep;
  deep.tiffBitsPerSample = 16;
  deep.tiffRowsPerStrip = 8;
  ASSERT_TRUE(fixtures::WriteTiff(deepTiff, {scene}, deep));
  const QString jpeg = folder_ + "/scene.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(jpeg, scene));
  QImage corrected = QImageReader(jpeg).read();
  std::unique_ptr<PackedDib> dib = PackedDib::FromImage(corrected);
  ASSERT_TRUE(dib && ApplyImageCorrection(dib));
  corrected = dib->ToImage();

  struct Case {
    QString path;
    int32_t edits;
    QImage expected;
  };
  for (const Case& c : {Case{tiff, 0, QImage(tiff)}, Case{deepTiff, 0, scene}, Case{jpeg, kEditCorrected, corrected}}) {
    SCOPED_TRACE(c.path.toStdString());
    LoadOne(c.path, 0, c.edits);
    ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
    QTemporaryDir extracted;
    const QStringList pictures = ExtractedPictures(LastOutput(), extracted.path());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].endsWith(".png")) << "re-encoded as JPEG";
    const QImage embedded(pictures[0]);
    EXPECT_TRUE(PixelsNear(embedded, c.expected, 2)) << embedded.width() << " x " << embedded.height();
  }
}

// A corrected, turned RAW picture prints from the copy developed for it (turned as the grid
// shows it), which is gone afterwards; the RAW file stays as it was.
TEST_F(PrintJobTest, ACorrectedRawPrintsThroughItsDevelopedCopy) {
  const QStringList raws = LoadCorrectedRaws({"turned.kd2"});
  CThumbItem* item = Item("turned.kd2");
  item->quarterTurns = 1;
  item->appliedEdits = kEditCorrected | kEditTurned;
  const QByteArray original = testenv::ReadTextFile(raws[0]);

  ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
  const QImage page = vprinter::RenderPdf(LastOutput(), 50);
  const QRect ink = InkBounds(page);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.width(), ink.height()) << "printed lying on its side";
  EXPECT_EQ(fixtures::QuadrantsOf(page.copy(ink)),
            fixtures::QuadrantsOf(fixtures::QuadrantPicture(96, 64).transformed(QTransform().rotate(90))));
  EXPECT_EQ(WorkCopies(), QStringList{});
  EXPECT_EQ(testenv::ReadTextFile(raws[0]), original);
}

// A picture that lies on its side on the page has its layout box turned with it: it fits the
// printable area at its own aspect ratio, not squeezed into the box of the upright picture.
TEST_F(PrintJobTest, ATurnedPicturesLayoutBoxIsTurnedWithIt) {
  const QImage scene = fixtures::QuadrantPicture(300, 200);
  int row = 0;
  // Turned for the portrait page by the layout, and left turned by the user's own turn.
  for (const int32_t itemTurns : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "item turns " << itemTurns);
    const QString path = folder_ + "/wide" + QString::number(row++) + ".jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(path, scene));
    LoadOne(path, itemTurns, itemTurns ? kEditTurned : 0);

    ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
    const QImage page = vprinter::RenderPdf(LastOutput(), 50);
    const QRect ink = InkBounds(page);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(static_cast<double>(ink.height()) / ink.width(), 1.5, 0.05) << ink.width() << " x " << ink.height();
    EXPECT_EQ(fixtures::QuadrantsOf(page.copy(ink)), fixtures::QuadrantsOf(scene.transformed(QTransform().rotate(90))));
  }
}

// A queue removed while a picture prints: one message names the printer and the spooler's
// reason, above the progress window, and the run stops there; the job is a failure, the dialog
// stays open and the program keeps its printer.
TEST_F(PrintJobTest, AQueueRemovedMidJobStopsTheRunWithOneMessage) {
  const QString queue = "Removed_Mid_Job";
  ASSERT_TRUE(vprinter::AddQueue(queue, "zarno-px4400"));
  UseQueue(queue);
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  bool removed = false;
  QTimer remover;
  QObject::connect(&remover, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (FindControl(window, 2) && window->isVisible() && !removed) {
        removed = vprinter::RemoveQueue(queue);
        remover.stop();
      }
  });
  remover.start(0);
  bool aboveProgress = false;
  presenter_.onShow = [&](QWidget* shownOver) { aboveProgress = shownOver && FindControl(shownOver->window(), 2171); };

  const PrintJobOutcome outcome = RunPrintJob(Settings());

  EXPECT_TRUE(removed);
  EXPECT_EQ(outcome.code, kPrintJobNotStarted);
  EXPECT_FALSE(outcome.CloseDialog());
  ASSERT_EQ(presenter_.texts.size(), 1) << presenter_.texts.join("\n").toStdString();
  EXPECT_TRUE(presenter_.texts[0].startsWith(FormatResText(LoadResString(5454), {queue}).section('\n', 0, 0)));
  EXPECT_TRUE(aboveProgress) << "the message is not above the progress window";
  EXPECT_EQ(app_->m_strPrinterName, "Zarno PX-4400");
  EXPECT_EQ(vprinter::OutputFiles(queue), QStringList{});
  if (!removed) vprinter::RemoveQueue(queue);
}

// A page the spooler does not take after it was drawn is no printed picture: the queue removed
// between the drawing and the sending of the second picture (once the first has printed) leaves
// the run a failure, with one message, the first picture printed and the program's printer kept.
TEST_F(PrintJobTest, APageTheSpoolerRefusesAfterItWasDrawnIsNotPrinted) {
  const QString queue = "Removed_Before_Sending";
  ASSERT_TRUE(vprinter::AddQueue(queue, "zarno-px4400"));
  UseQueue(queue);
  LoadWorkList({"1.jpg", "2.jpg"});
  Select({"1.jpg", "2.jpg"});
  bool removed = false;
  // The second job waits for its page meanwhile: the first is awaited by itself.
  const auto firstPrinted = [&] {
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(10))
      if (CountIn(Jobs(), IPP_JSTATE_COMPLETED) == 1) return true;
    return false;
  };
  AtBarPosition remover(210, [&](QProgressBar* bar) {
    removed = bar->value() < 220 && firstPrinted() && vprinter::RemoveQueue(queue);
  });

  const PrintJobOutcome outcome = RunPrintJob(Settings());

  ASSERT_TRUE(removed) << "the queue was not removed between drawing and sending";
  EXPECT_NE(outcome.code, kPrintOk);
  EXPECT_FALSE(outcome.CloseDialog());
  EXPECT_EQ(presenter_.texts.size(), 1) << presenter_.texts.join("\n").toStdString();
  EXPECT_EQ(app_->m_strPrinterName, "Zarno PX-4400");
  EXPECT_EQ(vprinter::OutputFiles(queue).size(), 1);
}

// A scheduler that stops after the first picture went: one message, no further attempt, and the
// picture already sent is printed.
TEST_F(PrintJobTest, ASchedulerStoppedMidRunStopsTheRunAndKeepsWhatWasSent) {
  vprinter::PrivateServer server({"zarno-px4400"});
  ASSERT_TRUE(server.Started());
  UseQueue(kPx4400);
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  // Once the first picture is sent and printed, the scheduler goes.
  bool stopped = false;
  AtBarPosition stopper(110, [&](QProgressBar*) {
    stopped = vprinter::WaitUntilIdle(queue_);
    server.Stop();
  });

  const PrintJobOutcome outcome = RunPrintJob(Settings());

  EXPECT_TRUE(stopped);
  EXPECT_EQ(outcome.code, kPrintJobNotStarted);
  ASSERT_EQ(presenter_.texts.size(), 1) << presenter_.texts.join("\n").toStdString();
  EXPECT_TRUE(presenter_.texts[0].startsWith(FormatResText(LoadResString(5454), {queue_}).section('\n', 0, 0)));
  EXPECT_EQ(QDir(server.Folder() + "/out").entryList(QDir::Files).size(), 1);
}

// Pictures no decoder can draw are named in one message before printing; a run of nothing but
// such pictures prints nothing and is not a success.
TEST_F(PrintJobTest, UnprintablePicturesAreNamedAndARunOfOnlyThemIsNoSuccess) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg"});
  Select({"1.jpg", "2.jpg", "3.jpg"});
  Item("2.jpg")->decoderCode = 0;
  Item("3.jpg")->decoderCode = 0;
  const QString named = FormatResText(LoadResString(5453), {"2.jpg\n3.jpg"});

  const PrintJobOutcome some = Print(Settings());
  EXPECT_EQ(some.code, kPrintOk);
  EXPECT_EQ(CountIn(Jobs(), IPP_JSTATE_COMPLETED), 1);
  EXPECT_EQ(presenter_.texts, QStringList{named});

  presenter_.texts.clear();
  firstJob_ = MarkJobId(queue_);
  Select({"2.jpg", "3.jpg"});
  const PrintJobOutcome none = Print(Settings());
  EXPECT_EQ(none.code, kPrintNothingPrintable);
  EXPECT_FALSE(none.CloseDialog());
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(presenter_.texts, QStringList{named});
}

// The picture's edge pixels land where the layout puts them, on queues of 600 and 720 dpi: a
// 100 mm square at 100 % is centred in the printable area, in its own rectangle. On US Letter, whose length is whole device pixels at both resolutions (on a page of
// fractional pixel length the renderer rounds a picture's last row outward).
TEST_F(PrintJobTest, ThePicturesEdgesLandOnTheLayoutsDevicePixels) {
  ASSERT_TRUE(vprinter::AddQueue("Zarno_PX-4400_720", "zarno-px4400",
                                 {{"*DefaultResolution: 600dpi", "*DefaultResolution: 720dpi"}}));
  struct Case {
    QString queue;
    int dpi;
    int side;  // 100 mm in device pixels
  };
  for (const Case& c : {Case{kPx4400, 600, 2362}, Case{"Zarno_PX-4400_720", 720, 2834}}) {
    SCOPED_TRACE(c.queue.toStdString());
    UseQueue(c.queue);
    const QString path = folder_ + "/black" + QString::number(c.dpi) + ".jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::SolidPicture(300, 300, Qt::black)));
    CThumbItem* item = LoadOne(path, 0, 0);
    item->imageRect = {0, 0, 1000, 1000};  // 100 mm square
    PrintJobSettings settings = Settings(kLayoutFixedScale);
    settings.scalePercent = 100;
    ASSERT_TRUE(settings.setPaper(CPrinterDriver::FindPaperIdByName(c.queue, {}, "US Letter", driver_.DevMode())));
    std::unique_ptr<PrinterDC> dc = CreateDCW({}, c.queue, {}, driver_.DevMode());
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(dc->GetDeviceCaps(LOGPIXELSX), c.dpi);

    ASSERT_EQ(Print(settings).code, kPrintOk);
    const QString pdf = LastOutput();
    EXPECT_EQ(vprinter::PdfPageSize(pdf), QSizeF(612, 792));
    // First and last picture pixel across and down, in paper pixels.
    const int left = dc->GetDeviceCaps(PHYSICALOFFSETX) + dc->GetDeviceCaps(HORZRES) / 2 - c.side / 2;
    const int top = dc->GetDeviceCaps(PHYSICALOFFSETY) + dc->GetDeviceCaps(VERTRES) / 2 - c.side / 2;
    const int right = left + c.side - 1, bottom = top + c.side - 1;  // the last picture pixels
    // The grey of the paper pixel (x, y) and of its neighbour one pixel outward (dx, dy).
    const auto edge = [&](int x, int y, int dx, int dy) {
      const QImage window = vprinter::RenderPdf(pdf, c.dpi, QRect(std::min(x, x + dx), std::min(y, y + dy), 1 + std::abs(dx), 1 + std::abs(dy)));
      if (window.isNull()) return std::pair(-1, -1);
      const QPoint inside(dx < 0 ? 1 : 0, dy < 0 ? 1 : 0);
      return std::pair(qGray(window.pixel(inside)), qGray(window.pixel(inside + QPoint(dx, dy))));
    };
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    for (const auto& [name, x, y, dx, dy] : {std::tuple("left", left, middleY, -1, 0), std::tuple("right", right, middleY, 1, 0),
                                             std::tuple("top", middleX, top, 0, -1), std::tuple("bottom", middleX, bottom, 0, 1)}) {
      // Poppler covers the row past the bottom edge at 600 dpi: the paper is looked at one further.
      const int beyond = dy > 0 ? 2 : 1;
      const auto [picture, outside] = edge(x, y, dx * beyond, dy * beyond);
      EXPECT_LT(picture, 64) << name << " edge at " << x << ", " << y;
      EXPECT_GT(outside, 192) << name << " edge at " << x << ", " << y;
    }
  }
  vprinter::RemoveQueue("Zarno_PX-4400_720");
}

// Every chart, whatever space it is stored in, prints in its own colours: a colour-managed
// renderer shows each patch as LittleCMS converts the stored samples. A JPEG of RGB or grey
// still goes in as its own bytes.
TEST_F(PrintJobTest, EveryChartPrintsInItsOwnColours) {
  for (const colour_chart::Chart& chart : colour_chart::WriteEveryChart(folder_)) {
    SCOPED_TRACE(chart.Name().toStdString());
    LoadOne(chart.path, 0, 0);
    ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
    const QString pdf = LastOutput();
    if (chart.format == colour_chart::Format::Jpeg && chart.space != colour_chart::Space::Cmyk) {
      QTemporaryDir extracted;
      const QStringList pictures = ExtractedPictures(pdf, extracted.path());
      ASSERT_EQ(pictures.size(), 1);
      EXPECT_EQ(testenv::ReadTextFile(pictures[0]), testenv::ReadTextFile(chart.path));
    }
    const std::vector<CieLab> shown = printed_chart::PrintedChartColours(pdf, folder_);
    const std::vector<CieLab> reference = colour_chart::ReferenceColours(chart, IccProfile::Srgb());
    ASSERT_EQ(shown.size(), colour_chart::PatchColours().size());
    ASSERT_EQ(reference.size(), shown.size());
    const DeltaESummary difference = CompareColours(shown, reference);
    EXPECT_LE(difference.mean, 1.0);
    EXPECT_LE(difference.max, 3.0);
  }
}

// A JPEG without a profile is sRGB, unless its Exif marks it as Adobe RGB (ColorSpace
// "uncalibrated" with InteropIndex "R03"), as cameras do.
TEST_F(PrintJobTest, AJpegWithoutAProfilePrintsAsItsExifSays) {
  struct Case {
    colour_chart::Space space;
    QStringList exif;
  };
  for (const Case& c : {Case{colour_chart::Space::Srgb, {}},
                        Case{colour_chart::Space::AdobeRgb, {"-ExifIFD:ColorSpace=65535", "-InteropIndex=R03"}}}) {
    const colour_chart::Chart chart{c.space, colour_chart::Format::Jpeg,
                                    folder_ + "/untagged-" + colour_chart::NameOf(c.space).replace(' ', '-') + ".jpg"};
    SCOPED_TRACE(chart.Name().toStdString());
    ASSERT_TRUE(colour_chart::WriteChart(chart.path, chart.space, chart.format, false));
    if (!c.exif.isEmpty()) otherprograms::RunProgram("exiftool", QStringList{"-q", "-overwrite_original"} + c.exif + QStringList{chart.path});
    LoadOne(chart.path, 0, 0);
    ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
    const std::vector<CieLab> shown = printed_chart::PrintedChartColours(LastOutput(), folder_);
    const std::vector<CieLab> reference = colour_chart::ReferenceColours(chart, IccProfile::Srgb());
    ASSERT_EQ(shown.size(), colour_chart::PatchColours().size());
    const DeltaESummary difference = CompareColours(shown, reference);
    EXPECT_LE(difference.mean, 1.0);
    EXPECT_LE(difference.max, 3.0);
  }
}

// The picture a page holds, as the PDF stores it (a page turns it, the pixels stay as stored).
QImage EmbeddedPicture(const QString& pdf) {
  QTemporaryDir extracted;
  const QStringList pictures = ExtractedPictures(pdf, extracted.path());
  return pictures.size() == 1 ? QImage(pictures[0]) : QImage();
}

// With an output profile for the printer and its media, chosen by the user or named by the PPD,
// the page holds the printer's own values as LittleCMS converts the picture with the chosen
// intent, and tells the queue's filters to leave them: JPEGs too go in as converted pixels.
TEST_F(PrintJobTest, AnOutputProfileForTheMediaConvertsThePageToThePrintersValues) {
  const QString profilePath = folder_ + "/photo-printer.icc";
  ASSERT_TRUE(printer_profile::WritePhotoPrinterProfile(profilePath));
  const IccProfile printer = *IccProfile::FromFile(profilePath.toStdString());
  const QString ppdQueue = "Zarno_PX-4400_profiled";
  ASSERT_TRUE(vprinter::AddQueue(ppdQueue, "zarno-px4400",
                                 {{"*DefaultZRMediaType: 11\n", "*DefaultZRMediaType: 11\n*cupsICCProfile .11./Glossy: \"" +
                                                                     QFile::encodeName(profilePath) + "\"\n"}}));
  struct Case {
    QString queue;
    std::optional<OutputColour> chosen;  // by the user for the default media, "11"
    RenderingIntent intent;
  };
  const Case cases[] = {
      {kPx4400, OutputColour{profilePath, RenderingIntent::RelativeColorimetric, true}, RenderingIntent::RelativeColorimetric},
      {kPx4400, OutputColour{profilePath, RenderingIntent::Perceptual, true}, RenderingIntent::Perceptual},
      {ppdQueue, std::nullopt, RenderingIntent::Perceptual}};
  const colour_chart::Chart chart{colour_chart::Space::Srgb, colour_chart::Format::Jpeg, folder_ + "/chart.jpg"};
  ASSERT_TRUE(colour_chart::WriteChart(chart.path, chart.space, chart.format));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue.toStdString() + (c.chosen ? " with the user's choice" : " with the PPD's profile"));
    UseQueue(c.queue);
    ASSERT_TRUE(OutputColourStore(c.queue).Save(c.chosen ? OutputColourChoices{{"11", *c.chosen}} : OutputColourChoices{}));
    LoadOne(chart.path, 0, 0);
    ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
    EXPECT_EQ(vprinter::JobAttributes(LastJobId(c.queue)).value("cm-calibration"), "true");
    EXPECT_TRUE(testenv::ReadTextFile(LastOutput()).contains("/OutputIntents [")) << "the page names its printer";
    const std::vector<CieLab> held = colour_chart::ShownColours(EmbeddedPicture(LastOutput()), printer);
    const std::vector<CieLab> reference = colour_chart::ReferenceColours(chart, printer, c.intent);
    ASSERT_EQ(held.size(), colour_chart::PatchColours().size());
    ASSERT_EQ(reference.size(), held.size());
    EXPECT_LE(CompareColours(held, reference).max, 1.0);
  }
  OutputColourStore(kPx4400).Save({});
  vprinter::RemoveQueue(ppdQueue);
}

// A chosen profile that cannot be read stops the job with message 7: the page is never printed
// in colours the user did not choose.

// A relative profile name in the PPD is one of CUPS's profile folder: one that climbs out of it,
// to a profile that is there, names no profile and the page is not converted.
TEST_F(PrintJobTest, APpdProfileNameClimbingOutOfCupssFolderNamesNoProfile) {
  const QString profilePath = folder_ + "/photo-printer.icc";
  ASSERT_TRUE(printer_profile::WritePhotoPrinterProfile(profilePath));
  const QByteArray climbing = "../../../.." + QFile::encodeName(profilePath);
  const QString queue = "Zarno_PX-4400_climbing";
  ASSERT_TRUE(vprinter::AddQueue(queue, "zarno-px4400",
                                 {{"*DefaultZRMediaType: 11\n", "*DefaultZRMediaType: 11\n*cupsICCProfile .11./Glossy: \"" +
                                                                     climbing + "\"\n"}}));
  UseQueue(queue);
  LoadOne(Picture("1.jpg"), 0, 0);
  ASSERT_EQ(Print(Settings(kLayoutFit)).code, kPrintOk);
  EXPECT_NE(vprinter::JobAttributes(LastJobId(queue)).value("cm-calibration"), "true");
  EXPECT_FALSE(testenv::ReadTextFile(LastOutput()).contains("/OutputIntents ["));
}
TEST_F(PrintJobTest, AnUnreadableOutputProfileStopsTheJobWithMessage7) {
  ASSERT_TRUE(OutputColourStore(kPx4400).Save({{"11", {folder_ + "/gone.icc"}}}));
  const QString path = folder_ + "/picture.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(64, 64)));
  LoadOne(path, 0, 0);
  const PrintJobOutcome outcome = Print(Settings(kLayoutFit));
  EXPECT_EQ(outcome.code, kPrintJobNotStarted);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(presenter_.texts, QStringList{Message(kMessage7)});
  OutputColourStore(kPx4400).Save({});
}

}  // namespace

#include "printing/PrintJob.h"

#include "app/ErrorReport.h"
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbItem.h"
#include "imaging/ImageAccess.h"
#include "printing/PageLayout.h"
#include "printing/PagePlan.h"
#include "printing/PrintImagePage.h"
#include "printing/PrintJobHost.h"
#include "printing/PrintProgressWindow.h"
#include "printing/PrinterDriver.h"
#include "platform/spooler/PrinterDC.h"
#include "platform/spooler/Spooler.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QWidget>

#include <vector>

Q_LOGGING_CATEGORY(lcPrintJob, "pictavo.printing", QtWarningMsg)

namespace {

constexpr uint16_t kErrorPrinterGone = 35;
constexpr uint16_t kErrorJobRefusedWithReason = 36;
constexpr uint32_t kDocNameStringId = 5046;
constexpr uint32_t kProgressTextStringId = 5166;
// Progress units given to one image: three images make a range of 330, and the bar stands at 220
// after the second.
constexpr int kProgressPerImage = 110;
const QString kFaultDetail = QStringLiteral("001");

// `over`, when given, is the progress window: the message must come above it.
void ShowMessage(uint16_t code, QWidget* over = nullptr) {
  if (code == kPrintJobNotStarted || code == kPrintImageNotDrawn)
    ReportErrorOver(over, ErrorCode(code), kFaultDetail);
  else if (code != kPrintCancelled)
    ReportErrorOver(over, ErrorCode(code));
}

// The fields the job changes on an item for the time it prints, put back afterwards.
class ItemFieldsRestorer {
 public:
  explicit ItemFieldsRestorer(CThumbItem& item)
      : item_(item), quarterTurns_(item.quarterTurns), appliedEdits_(item.appliedEdits), imageRect_(item.imageRect) {}
  // Runs on every way out of the block in PrintOne, including the early return when no borderless
  // paper could be made.
  ~ItemFieldsRestorer() {
    item_.quarterTurns = quarterTurns_;
    item_.appliedEdits = appliedEdits_;
    item_.imageRect = imageRect_;
  }
  // A copy would write the saved values back a second time, at the end of its own life.
  ItemFieldsRestorer(const ItemFieldsRestorer&) = delete;
  ItemFieldsRestorer& operator=(const ItemFieldsRestorer&) = delete;

 private:
  CThumbItem& item_;
  int32_t quarterTurns_;
  int32_t appliedEdits_;
  RECT imageRect_;
};

// Keeps the dialog disabled and the decoders reporting to the progress window while it lives.
class JobScope {
 public:
  JobScope(ImageAccess& images, QWidget* dialog) : images_(images), dialog_(dialog) {
    if (dialog_) dialog_->setEnabled(false);
  }
  ~JobScope() {
    // The callback set by Run captures the run and uses its progress window, so it must not stay
    // installed after the job.
    images_.SetPrintProgress({});
    if (dialog_) dialog_->setEnabled(true);
  }
  JobScope(const JobScope&) = delete;
  JobScope& operator=(const JobScope&) = delete;

 private:
  ImageAccess& images_;
  QWidget* dialog_;
  WaitCursor wait_;
};

class PrintJobRun {
 public:
  PrintJobRun(ImageAccess& images, const PrintJobSettings& settings, CKestoDoc& document)
      : images_(images), settings_(settings), driver_(*settings.driver), document_(document) {}

  uint16_t Run();

 private:
  // Names the pictures no decoder can draw; answers how many of `images` can be printed.
  int ReportUnprintable(const std::vector<CThumbItem*>& images);
  enum class Next { Image, SameNumber, Stop };
  // One image as its own spooler job.
  Next PrintOne(CThumbItem& item, int number, int count);
  // False when no further image is to be tried: the page could not start, the user cancelled,
  // or the printer is gone.
  bool PrintOnDevice(CThumbItem& item, PrinterDC& dc);
  bool JobRefused(const QString& reason);
  void Fail(uint16_t code) {
    code_ = code;
    ShowMessage(code, ProgressWindow());
  }
  QWidget* ProgressWindow() const { return progress_ ? progress_->Window() : nullptr; }
  void PrepareTurns(CThumbItem& item);
  bool MakeBorderlessPaper(CThumbItem& item);
  WORD AddFormReclaimingNames(SIZE size, const QString& name);
  SIZE DriverSizeLimit(int32_t item);
  std::unique_ptr<PrinterDC> CreateDC() {
    return CreateDCW(driverName_, settings_.printerName, {}, driver_.DevMode());
  }

  ImageAccess& images_;
  const PrintJobSettings& settings_;
  CPrinterDriver& driver_;
  CKestoDoc& document_;
  QString docName_;
  QString driverName_;
  int32_t borderless_ = 0;
  std::unique_ptr<PrintProgressWindow> progress_;
  // Overwritten by each image that gets as far as printing, so a later success replaces an earlier
  // failure.
  uint16_t code_ = kPrintOk;
};

uint16_t PrintJobRun::Run() {
  JobScope scope(images_, settings_.dialog);
  docName_ = LoadResString(kDocNameStringId);
  if (settings_.saveSelections) settings_.saveSelections();
  // Nothing could be printed without the driver's name: said, not passed over in silence.
  if (!CPrinterDriver::GetPrinterDriverName(settings_.printerName, &driverName_)) {
    ShowMessage(kPrintJobNotStarted);
    return kPrintJobNotStarted;
  }
  if (!driver_.GetItem(zrpd::kBorderless, &borderless_)) borderless_ = 0;
  int32_t jobFlag = 1;
  if (borderless_ == 0) driver_.SetItem(zrpd::kJobFlag, &jobFlag);
  const int paperBefore = driver_.PaperSize();
  const std::vector<CThumbItem*> images = ImagesToPrint(document_, settings_.singleImage);
  const int count = ReportUnprintable(images);
  // A run that can print none of its pictures is no success, though nothing failed to print.
  if (count == 0 && !images.empty()) code_ = kPrintNothingPrintable;
  progress_ = PrintProgressWindow::Create(settings_.dialog);
  if (!progress_) {
    Fail(kPrintJobNotStarted);
  } else {
    progress_->SetRange(count * kProgressPerImage);
    document_.PreparePrintCopies(images);
    images_.SetPrintProgress([this](int percent) { progress_->ReportImageProgress(percent); });
    int number = 1;
    for (CThumbItem* item : images) {
      if (item->decoderCode == 0) continue;
      const Next next = PrintOne(*item, number, count);
      if (next == Next::Stop) break;
      if (next == Next::Image) ++number;
    }
    // Copies of images the run did not reach (a failure, Cancel) go as well.
    for (CThumbItem* item : images) CKestoDoc::RemovePrintCopy(*item);
  }
  if (settings_.setPaper) settings_.setPaper(paperBefore);
  jobFlag = 0;
  driver_.SetItem(zrpd::kJobFlag, &jobFlag);
  progress_.reset();
  return code_;
}

int PrintJobRun::ReportUnprintable(const std::vector<CThumbItem*>& images) {
  QStringList names;
  for (const CThumbItem* item : images)
    if (item->decoderCode == 0) names << QFileInfo(item->path).fileName();
  if (!names.isEmpty()) ReportErrorOver(nullptr, ErrorCode(kPrintNothingPrintable), names.join('\n'));
  return static_cast<int>(images.size()) - static_cast<int>(names.size());
}

PrintJobRun::Next PrintJobRun::PrintOne(CThumbItem& item, int number, int count) {
  progress_->SetText(FormatResText(LoadResString(kProgressTextStringId),
                                   {QString::number(number), QString::number(count)}));
  progress_->StartImage();
  // A click on Cancel that came while the last picture was being sent is seen now, before the
  // next job starts. After Cancel nothing more is prepared or started: no form, no job.
  progress_->HandlePendingEvents();
  if (progress_->Cancelled()) {
    code_ = kPrintCancelled;
    return Next::Stop;
  }
  bool keepGoing = true;
  {
    ItemFieldsRestorer restorer(item);
    if (!item.handOffPath.isEmpty()) {
      if (item.quarterTurns == 1 || item.quarterTurns == 3)
        item.imageRect = images_.Gdiplus().GetPhysicalSize(item.handOffPath, 0);
      item.quarterTurns = 0;
      item.appliedEdits = 0;
    }
    if (borderless_ == 3 || borderless_ == 6) {
      // An image left without paper is not printed: the user is told, the job is not a success.
      if (!MakeBorderlessPaper(item)) {
        Fail(kPrintJobNotStarted);
        return settings_.singleImage ? Next::Stop : Next::SameNumber;
      }
    } else {
      PrepareTurns(item);
    }
    if (std::unique_ptr<PrinterDC> dc = CreateDC())
      keepGoing = PrintOnDevice(item, *dc);
    else
      keepGoing = JobRefused(SpoolerErrorText());
  }
  if (!keepGoing) return Next::Stop;
  progress_->SetPosition(number * kProgressPerImage);
  return settings_.singleImage ? Next::Stop : Next::Image;
}

bool PrintJobRun::PrintOnDevice(CThumbItem& item, PrinterDC& dc) {
  dc.SetMapMode(MM_TEXT);
  if (dc.StartDoc(docName_) <= 0) {
    const DWORD error = dc.LastError();
    const QString reason = dc.LastErrorText();
    dc.EndDoc();
    if (error != ERROR_CANCELLED) return JobRefused(reason);
    code_ = kPrintCancelled;
    return true;
  }
  if (dc.StartPage() <= 0) {
    code_ = kPrintPageNotStarted;
    dc.EndPage();
    return false;
  }
  code_ = PrintImagePage(images_, item, dc, settings_.layoutMode, settings_.scalePercent);
  CKestoDoc::RemovePrintCopy(item);
  dc.EndPage();
  // Cancel pressed while the picture was drawn: nothing of it goes to the printer.
  if (code_ == kPrintOk && progress_->Cancelled()) code_ = kPrintCancelled;
  if (code_ != kPrintOk) {
    dc.AbortDoc();
    ShowMessage(code_, ProgressWindow());
    return code_ != kPrintCancelled;
  }
  // A page the spooler would not take is a failed job, not a printed image.
  if (dc.EndDoc() <= 0) return JobRefused(dc.LastErrorText());
  if (settings_.snapshot) CPrinterDriver::CopyPrinterState(settings_.snapshot, &driver_);
  return true;
}

// The spooler's reason goes to the log and into the message. A printer that is gone (its queue
// removed, the scheduler stopped) would refuse every later job as well: it is said once and the
// run stops, leaving the jobs already sent in its queue.
bool PrintJobRun::JobRefused(const QString& reason) {
  code_ = kPrintJobNotStarted;
  qCWarning(lcPrintJob).noquote() << "the printer" << settings_.printerName << "refused a job:" << reason;
  if (!OpenPrinterW(settings_.printerName)) {
    ReportErrorOver(ProgressWindow(), ErrorCode(kErrorPrinterGone), settings_.printerName, reason);
    return false;
  }
  if (reason.isEmpty())
    ShowMessage(kPrintJobNotStarted, ProgressWindow());
  else
    ReportErrorOver(ProgressWindow(), ErrorCode(kErrorJobRefusedWithReason), kFaultDetail, reason);
  return true;
}

void PrintJobRun::PrepareTurns(CThumbItem& item) {
  item.quarterTurns = PlannedQuarterTurns(item, false, settings_.orientOption);
}

SIZE PrintJobRun::DriverSizeLimit(int32_t item) {
  // A failed read gives a size of zero by zero.
  int32_t size[2] = {0, 0};
  if (!driver_.GetItem(item, size)) return {};
  return {size[0], size[1]};
}

bool PrintJobRun::MakeBorderlessPaper(CThumbItem& item) {
  if (item.imageRect.IsEmpty()) return false;
  item.quarterTurns = PlannedQuarterTurns(item, true, settings_.orientOption);
  PaperMargins margins;
  if (const std::unique_ptr<PrinterDC> dc = CreateDC()) margins = MarginsOf(*dc);
  const SIZE form = BorderlessFormSize(item.imageRect.Width(), item.imageRect.Height(), item.quarterTurns, margins,
                                       DriverSizeLimit(zrpd::kCustomSizeMaximum),
                                       DriverSizeLimit(zrpd::kCustomSizeMinimum));
  if (form.cx <= 0 || form.cy <= 0) return false;
  const WORD id = AddFormReclaimingNames(form, LoadResString(kDocNameStringId));
  if (id == 0) return false;
  if (settings_.setPaper) settings_.setPaper(id);
  if (borderless_ == 6) {
    int32_t extended = 6;
    driver_.SetItem(zrpd::kBorderless, &extended);
  }
  return true;
}

// Forms stay in the driver until the next start, so a long run would use up every name: the
// job's own forms are then removed and the names used again.
WORD PrintJobRun::AddFormReclaimingNames(SIZE size, const QString& name) {
  const WORD id = driver_.AddForm(size.cx, size.cy, name);
  if (id != 0) return id;
  driver_.CleanupForms(name);
  driver_.DeleteForm(CPrinterDriver::FormName(name, CPrinterDriver::kLastFormIndex));
  // Tried once more only; a second 0 goes back to the caller, which gives up this image's paper.
  return driver_.AddForm(size.cx, size.cy, name);
}

}  // namespace

std::vector<CThumbItem*> ImagesToPrint(CKestoDoc& document, CThumbItem* singleImage) {
  if (singleImage) return {singleImage};
  std::vector<CThumbItem*> images;
  for (CThumbItem* item : document.m_images.CurrentChain().Visible())
    if (item->selected) images.push_back(item);
  return images;
}

PrintJobOutcome RunPrintJob(const PrintJobSettings& settings) {
  CKestoDoc* document = settings.host ? settings.host->PrintDocument() : nullptr;
  if (!document || !settings.driver) return {};
  PrintJobOutcome outcome;
  outcome.ran = true;
  outcome.code = PrintJobRun(settings.host->PrintImages(), settings, *document).Run();
  if (outcome.code == kPrintOk) settings.host->SetPrinterInUse(settings.printerName);
  return outcome;
}

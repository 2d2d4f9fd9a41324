/*
 * Exports a list of images on a worker thread while the calling thread runs a local event loop for
 * the progress window. The worker never touches the report or the window: it posts small steps
 * that the calling thread carries out in order. Cancel travels the other way through one atomic
 * flag. The call returns only after the worker has ended, which is what lets both sides refer to
 * the locals here.
 */
#include "imaging/ConversionRun.h"

#include "app/CountProgress.h"
#include "app/PathParts.h"
#include "app/ResString.h"
#include "imaging/CameraRawDecoder.h"
#include "imaging/LeadDecoder.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
constexpr uint32_t kProgressText = 5184;

QString ProgressText(const QString& path, int number, int count) {
  return FormatResText(LoadResString(kProgressText),
                       {GetFileNamePart(path), QString::number(number), QString::number(count)});
}

// The progress window: which image of how many, and Cancel, up at once.
void SetUpProgress(QProgressDialog& progress, QWidget* owner, const QString& cancelText, int count) {
  SetUpCountProgress(progress, owner, count);
  progress.setCancelButtonText(cancelText);
  progress.setMinimumDuration(0);
  progress.setWindowModality(Qt::ApplicationModal);
}

}  // namespace

ConversionReport RunConversion(const std::vector<ExportSource>& sources, const ConversionOptions& options,
                               QWidget* owner, const QString& cancelText,
                               const std::function<void(int index)>& imageConverted) {
  ConversionReport report;
  const int count = static_cast<int>(sources.size());
  std::atomic<bool> cancelRequested{false};
  QProgressDialog progress(owner);
  SetUpProgress(progress, owner, cancelText, count);
  QObject::connect(&progress, &QProgressDialog::canceled, [&cancelRequested] { cancelRequested = true; });

  // What the worker reports is handled on this thread, in the order it was sent.
  QObject receiver;
  // The queued connection makes a step run in the receiver's thread, the calling one, even though
  // the worker posts it.
  const auto post = [&receiver](std::function<void()> step) {
    QMetaObject::invokeMethod(&receiver, std::move(step), Qt::QueuedConnection);
  };
  const auto takeOutcome = [&](int index, const ExportOutcome& outcome) {
    if (outcome.ok) {
      ++report.converted;
      progress.setValue(index + 1);
      if (imageConverted) imageConverted(index);
    } else if (outcome.cancelled) {
      report.cancelled = true;
    } else {
      report.failedIndex = index;
      report.reason = outcome.reason;
    }
  };

  // The decoders keep no state about files; the worker has its own, so nothing it uses is
  // shared with painting on this thread.
  LeadDecoder lead;
  CameraRawDecoder camera(lead);
  std::unique_ptr<QThread> worker(QThread::create([&] {
    for (int index = 0; index < count; ++index) {
      // This check covers a Cancel between images. One pressed after the last image was written
      // finds no further check, so the run still counts as complete.
      if (cancelRequested) {
        post([&report] { report.cancelled = true; });
        return;
      }
      const ExportSource& source = sources[index];
      // The source is captured by reference because the caller's list outlives the loop; the
      // outcome below is local to one pass and must be copied.
      post([&progress, &source, index, count] { progress.setLabelText(ProgressText(source.path, index + 1, count)); });
      const ExportOutcome outcome = ExportImage(source, options.folder, options.format, options.qualityPosition,
                                                camera, options.workDir, &cancelRequested);
      post([&takeOutcome, index, outcome] { takeOutcome(index, outcome); });
      if (!outcome.ok) return;
    }
  }));
  QEventLoop loop;
  // Queued like the steps, the quit lands behind them, so the last outcome is in the report before
  // the loop ends.
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  progress.show();
  worker->start();
  loop.exec();
  // The finished signal comes slightly before the thread has really stopped, and a QThread must
  // not be destroyed while running.
  worker->wait();
  return report;
}

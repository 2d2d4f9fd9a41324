#pragma once

// Test access to the virtual printer: the shared private cupsd that the test fixture starts,
// extra queues made from variants of the maker's PPDs, job output, and throw-away daemons.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vprinter {

inline const QString kPx4400 = QStringLiteral("Zarno_PX-4400");
inline const QString kPx2400 = QStringLiteral("Zarno_PX-2400");
inline const QString kOtherMaker = QStringLiteral("Brenlow_B-24");

using TextReplacements = QList<QPair<QByteArray, QByteArray>>;

// Adds a queue from printing/ppd/<ppdName>.ppd with `replacements` applied to the PPD's text.
bool AddQueue(const QString& queue, const QString& ppdName, const TextReplacements& replacements = {});
bool RemoveQueue(const QString& queue);
// Runs a CUPS command-line tool against the current scheduler.
bool RunCupsTool(const QString& program, const QStringList& arguments);
// Runs tools/virtual-printer with `arguments`; true when it succeeded.
bool RunVirtualPrinter(const QStringList& arguments);
// The folder of the current scheduler's daemon (its socket's folder).
QString ServerFolder();

// The PDF the queue wrote for one job (it exists once the job is done).
QString JobOutputFile(const QString& queue, int jobId);
// The PDFs the queue has written so far, in job order.
QStringList OutputFiles(const QString& queue);
// The job's attributes as the scheduler holds them (Get-Job-Attributes), each value as text.
QMap<QByteArray, QByteArray> JobAttributes(int jobId);
// Waits until the queue has no pending or processing job.
bool WaitUntilIdle(const QString& queue);
// The first page of a PDF rendered at `dpi`; with a `window` (in pixels at `dpi`), only that part.
QImage RenderPdf(const QString& pdf, int dpi, const QRect& window = {});
// The part of a rendered page that is not paper white.
QImage PrintedPart(const QImage& page);
// `pdfinfo`'s page size, in points.
QSizeF PdfPageSize(const QString& pdf);

// A daemon of its own with the given PPDs (printing/ppd names); libcups talks to it while the
// object lives.
class PrivateServer {
 public:
  explicit PrivateServer(const QStringList& ppdNames);
  ~PrivateServer();
  bool Started() const { return started_; }
  QString Folder() const { return dir_.path(); }
  // Stops the daemon early (libcups keeps pointing at its dead socket).
  void Stop();

 private:
  QTemporaryDir dir_;
  QByteArray previousServer_;
  bool started_ = false;
  bool running_ = false;
};

}  // namespace vprinter

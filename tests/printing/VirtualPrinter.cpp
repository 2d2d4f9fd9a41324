/*
 * Runs CUPS daemons and command-line tools for printing tests and reads back what was printed. The
 * daemon in use is state held by libcups: Run passes cupsServer() to its child processes,
 * ServerFolder derives the output folder from it, and PrivateServer redirects it for its own
 * lifetime. A test typically adds a queue, prints, waits until the queue is idle, then finds the
 * job's PDF and renders or measures it.
 */
#include "tests/printing/VirtualPrinter.h"

#include "tests/printing/InkBounds.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QThread>

namespace vprinter {
namespace {

// Tests only ever talk to the daemon of the test fixture (or one of their own), never to a
// scheduler the environment happens to name.
const bool kFixtureServerChosen = [] {
  // Set during static initialisation, because libcups takes CUPS_SERVER from the environment when
  // it first needs its default server.
  qputenv("CUPS_SERVER", PICTAVO_VIRTUAL_PRINTER_DIR "/cups.sock");
  return true;
}();

// The child gets the server libcups uses now, which cupsSetServer may have moved away from the
// environment's value. False covers a program that cannot start, one still running after 60
// seconds, a crash and a non-zero exit code.
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("CUPS_SERVER", QString::fromUtf8(cupsServer()));
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return false;
  if (output) *output = process.readAllStandardOutput();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

bool RunCupsTool(const QString& program, const QStringList& arguments) { return Run(program, arguments); }

bool RunVirtualPrinter(const QStringList& arguments) { return Run(PICTAVO_VIRTUAL_PRINTER, arguments); }

// Drops the last piece of the socket path: "/tmp/vp-a/cups.sock" gives "/tmp/vp-a".
QString ServerFolder() { return QString::fromUtf8(cupsServer()).section('/', 0, -2); }

bool AddQueue(const QString& queue, const QString& ppdName, const TextReplacements& replacements) {
  QFile source(QStringLiteral(PICTAVO_PPD_DIR) + "/" + ppdName + ".ppd");
  if (!source.open(QIODevice::ReadOnly)) return false;
  QByteArray text = source.readAll();
  // Replacements run in list order, each on the result of the one before; one that matches nothing
  // leaves the text unchanged and reports no error.
  for (const auto& [from, to] : replacements) text.replace(from, to);
  QTemporaryDir dir;
  const QString variant = dir.filePath(queue + ".ppd");
  QFile file(variant);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  // Closing flushes the text before lpadmin opens the file. The temporary folder goes away only
  // when lpadmin has returned.
  file.close();
  return Run("lpadmin", {"-p", queue, "-E", "-v", "vprinter:/" + queue, "-P", variant});
}

bool RemoveQueue(const QString& queue) { return Run("lpadmin", {"-x", queue}); }

QString JobOutputFile(const QString& queue, int jobId) {
  return ServerFolder() + "/out/" + queue + "-" + QString::number(jobId) + ".pdf";
}

QStringList OutputFiles(const QString& queue) {
  const QRegularExpression name("^" + QRegularExpression::escape(queue) + R"(-(\d+)\.pdf$)");
  // Keyed by number, so job 9 comes before job 10, which sorting by file name would reverse.
  QMap<int, QString> byJob;
  const QDir out(ServerFolder() + "/out");
  for (const QString& file : out.entryList(QDir::Files)) {
    const QRegularExpressionMatch match = name.match(file);
    if (match.hasMatch()) byJob.insert(match.captured(1).toInt(), out.filePath(file));
  }
  return byJob.values();
}

QMap<QByteArray, QByteArray> JobAttributes(int jobId) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  // cupsDoRequest frees the request itself, so only the response is left to delete.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QMap<QByteArray, QByteArray> attributes;
  for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
    if (!ippGetName(attribute) || ippGetGroupTag(attribute) != IPP_TAG_JOB) continue;
    char value[1024];
    ippAttributeString(attribute, value, sizeof value);
    attributes.insert(ippGetName(attribute), value);
  }
  ippDelete(response);
  return attributes;
}

bool WaitUntilIdle(const QString& queue) {
  for (int attempt = 0; attempt < 600; ++attempt) {
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    // A failed query gives -1, which counts as not idle and is retried. The sleeps alone add up to
    // 600 × 50 ms, or 30 seconds, before giving up.
    if (active == 0) return true;
    QThread::msleep(50);
  }
  return false;
}

QImage PrintedPart(const QImage& page) { return page.copy(InkBounds(page)); }

QImage RenderPdf(const QString& pdf, int dpi, const QRect& window) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath("page");
  QStringList arguments{"-r", QString::number(dpi), "-png", "-singlefile"};
  if (!window.isNull())
    arguments << "-x" << QString::number(window.x()) << "-y" << QString::number(window.y()) << "-W"
              << QString::number(window.width()) << "-H" << QString::number(window.height());
  // With -singlefile pdftoppm adds no page number to the name, so the result is exactly the prefix
  // plus ".png".
  if (!Run("pdftoppm", arguments << pdf << prefix)) return {};
  return QImage(prefix + ".png");
}

QSizeF PdfPageSize(const QString& pdf) {
  QByteArray output;
  if (!Run("pdfinfo", {pdf}, &output)) return {};
  const QRegularExpressionMatch match =
      QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(QString::fromUtf8(output));
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

PrivateServer::PrivateServer(const QStringList& ppdNames) : dir_(QDir::tempPath() + "/vp-XXXXXX") {
  // Kept as a copy, because cupsSetServer may overwrite the buffer that cupsServer() points to.
  previousServer_ = cupsServer();
  started_ = running_ = RunVirtualPrinter(QStringList{"start", dir_.path()} + ppdNames);
  if (started_) cupsSetServer((dir_.path() + "/cups.sock").toUtf8().constData());
}

void PrivateServer::Stop() {
  if (running_) RunVirtualPrinter({"stop", dir_.path()});
  running_ = false;
}

PrivateServer::~PrivateServer() {
  // The daemon is stopped before dir_ removes its folder, which happens after this body.
  Stop();
  cupsSetServer(previousServer_.constData());
}

}  // namespace vprinter

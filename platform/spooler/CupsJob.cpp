/*
 * Prints one PDF through the local CUPS scheduler in two steps over the default connection. The
 * constructor creates the job and keeps its id, Submit streams the document into it, and Cancel
 * purges it. A zero id_ means there is no job, and then Submit and Cancel send nothing.
 */
#include "platform/spooler/CupsJob.h"

#include <cups/cups.h>

#include <QFile>

namespace {

// Every successful-ok status (0x0000 to 0x00FF) accepts the request: one that ignored or
// substituted some attributes still did what was asked.
bool Accepted(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

QString LastReason() { return QString::fromUtf8(cupsLastErrorString()); }

}  // namespace

CupsJob::CupsJob(const QString& queue, const QString& title, const JobOptions& options)
    : queue_(queue.toUtf8()), title_(title.toUtf8()) {
  // The job is created on the scheduler's queue of that name: no other printer is looked for.
  char uri[HTTP_MAX_URI];
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                       queue_.constData()) < HTTP_URI_STATUS_OK)
    return;
  cups_option_t* cupsOptions = nullptr;
  int count = 0;
  for (const auto& [name, value] : options) count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title_.constData());
  // Encoded once for each group: a call adds just the options that belong to its group, and IPP
  // wants operation attributes ahead of job attributes.
  cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
  cupsFreeOptions(count, cupsOptions);
  // cupsDoRequest frees the request itself, so only the response is deleted below. That may be
  // null, which ippFindAttribute and ippDelete accept.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, ("/printers/" + queue_).constData());
  ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
  if (Accepted(cupsLastError()) && id) id_ = ippGetInteger(id, 0);
  else reason_ = LastReason();
  ippDelete(response);
}

// Leaves the job on the queue: giving up a document takes an explicit Cancel.
CupsJob::~CupsJob() = default;

bool CupsJob::Submit(const QString& pdfPath) {
  QFile pdf(pdfPath);
  if (id_ == 0 || !pdf.open(QIODevice::ReadOnly)) return false;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.constData(), id_, title_.constData(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE) {
    // Read before Cancel, whose own request would replace the last error text.
    reason_ = LastReason();
    Cancel();
    return false;
  }
  constexpr qint64 kChunk = 1 << 20;
  QByteArray chunk(kChunk, Qt::Uninitialized);
  bool sent = true;
  while (sent) {
    const qint64 read = pdf.read(chunk.data(), kChunk);
    if (read <= 0) {
      // Zero is the end of the file; a negative count is a read error and makes the whole
      // submission fail.
      sent = read == 0;
      break;
    }
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), static_cast<size_t>(read)) == HTTP_STATUS_CONTINUE;
  }
  // Called even after a failed write, because it ends the request that cupsStartDocument opened.
  const bool finished = Accepted(cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.constData()));
  if (sent && finished) return true;
  reason_ = LastReason();
  Cancel();
  return false;
}

void CupsJob::Cancel() {
  if (id_ == 0) return;
  // The final 1 asks for a purge, not just a cancel. Clearing id_ afterwards makes a second Cancel
  // do nothing.
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.constData(), id_, 1);
  id_ = 0;
}

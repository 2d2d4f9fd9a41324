#include "platform/spooler/CupsJob.h"

#include <cups/cups.h>

#include <QFile>

CupsJob::CupsJob(const QString& queue, const QString& title, const JobOptions& options)
    : queue_(queue.toUtf8()), title_(title.toUtf8()) {
  cups_option_t* cupsOptions = nullptr;
  int count = 0;
  for (const auto& [name, value] : options) count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
  id_ = cupsCreateJob(CUPS_HTTP_DEFAULT, queue_.constData(), title_.constData(), count, cupsOptions);
  cupsFreeOptions(count, cupsOptions);
}

CupsJob::~CupsJob() = default;

bool CupsJob::Submit(const QString& pdfPath) {
  QFile pdf(pdfPath);
  if (id_ == 0 || !pdf.open(QIODevice::ReadOnly)) return false;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.constData(), id_, title_.constData(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE) {
    Cancel();
    return false;
  }
  constexpr qint64 kChunk = 1 << 20;
  QByteArray chunk(kChunk, Qt::Uninitialized);
  bool sent = true;
  while (sent) {
    const qint64 read = pdf.read(chunk.data(), kChunk);
    if (read <= 0) {
      sent = read == 0;
      break;
    }
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), static_cast<size_t>(read)) == HTTP_STATUS_CONTINUE;
  }
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.constData()) == IPP_STATUS_OK;
  if (sent && finished) return true;
  Cancel();
  return false;
}

void CupsJob::Cancel() {
  if (id_ == 0) return;
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.constData(), id_, 1);
  id_ = 0;
}

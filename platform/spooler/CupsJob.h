#pragma once

// One job on a CUPS queue: created when a document starts (so that a queue that refuses jobs
// is known at once), given its one PDF document at the end, or cancelled and purged.

#include "platform/spooler/PpdDriver.h"

#include <QString>

class CupsJob {
 public:
  CupsJob(const QString& queue, const QString& title, const JobOptions& options);
  ~CupsJob();
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  // The job id, 0 when the scheduler refused the job.
  int Id() const { return id_; }

  // Sends the PDF file as the job's document; false when the scheduler did not take it (the job
  // is then cancelled).
  bool Submit(const QString& pdfPath);

  // Cancels the job and removes it from the scheduler's history.
  void Cancel();

  // The scheduler's own words for the last refusal (creating the job or taking its document).
  const QString& Reason() const { return reason_; }

 private:
  QByteArray queue_;
  QByteArray title_;
  int id_ = 0;
  QString reason_;
};

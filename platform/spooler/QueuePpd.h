#pragma once

// The PPD of one CUPS queue, fetched from the scheduler that libcups is pointed at.

#include <cups/ppd.h>

#include <QByteArray>
#include <QString>

#include <memory>

class QueuePpd {
 public:
  // Null when the name cannot be a queue's, the queue does not exist or the scheduler does not
  // answer. The options are marked with the PPD's defaults.
  static std::unique_ptr<QueuePpd> Fetch(const QString& queue);
  // The PPD in `content`, marked the same way; null when libcups cannot read it.
  static std::unique_ptr<QueuePpd> Parse(const QByteArray& content);
  ~QueuePpd();
  QueuePpd(const QueuePpd&) = delete;
  QueuePpd& operator=(const QueuePpd&) = delete;

  ppd_file_t* get() const { return ppd_; }

  // The value of `*keyword spec: "value"` (spec empty for main keywords); empty when absent.
  QByteArray Attribute(const char* keyword, const QByteArray& spec = {}) const;

 private:
  explicit QueuePpd(ppd_file_t* ppd) : ppd_(ppd) {}
  // Reads the PPD from the start of `fd`, which it closes.
  static std::unique_ptr<QueuePpd> ReadFrom(int fd);
  ppd_file_t* ppd_;
};

// A queue name that can stand in a scheduler resource path: CUPS's own rules (no spaces,
// slashes, '#' or '?', no control characters, at most 127 bytes).
bool IsValidQueueName(const QString& queue);

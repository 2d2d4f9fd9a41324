#pragma once

// The PPD of one CUPS queue, fetched from the scheduler that libcups is pointed at.

#include <cups/ppd.h>

#include <QByteArray>
#include <QString>

#include <memory>

class QueuePpd {
 public:
  // How often a PPD came over the wire (and was parsed) and how often a kept one was confirmed
  // unchanged by the scheduler, since the program started.
  struct FetchCounts {
    int downloads = 0;
    int confirmed = 0;
  };

  // Null when the name cannot be a queue's, the queue does not exist or the scheduler does not
  // answer. The options are marked with the PPD's defaults. Each queue's PPD is parsed once per
  // scheduler and kept; later fetches only ask the scheduler whether its copy changed since, so
  // a PPD replaced there (lpadmin -P) is read again. Callers share the kept PPD: whoever marks
  // options marks them afresh before reading marks back.
  static std::shared_ptr<QueuePpd> Fetch(const QString& queue);
  static FetchCounts Counts();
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

#include "platform/spooler/QueuePpd.h"

#include <cups/cups.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A PPD as last downloaded, with what identifies the scheduler's copy it came from.
struct KeptPpd {
  std::shared_ptr<QueuePpd> ppd;
  time_t modified = 0;
  qint64 length = 0;
};

struct PpdStore {
  std::mutex mutex;
  std::map<QByteArray, KeptPpd> kept;  // by scheduler and queue
  QueuePpd::FetchCounts counts;
};

PpdStore& Store() {
  static PpdStore store;
  return store;
}

// The scheduler libcups is pointed at now: a test or the user may point it elsewhere at any time.
QByteArray StoreKey(const QByteArray& queue) {
  return QByteArray(cupsServer()) + '\n' + QByteArray::number(ippPort()) + '\n' + queue;
}

// The scheduler answers 304 unless its file's time is later or its length differs, so a PPD
// replaced within the second it was downloaded is still seen when its length changed.
QByteArray IfModifiedSince(const KeptPpd& kept) {
  return QByteArray(httpGetDateString(kept.modified)) + "; length=" + QByteArray::number(kept.length);
}

}  // namespace

std::shared_ptr<QueuePpd> QueuePpd::Fetch(const QString& queue) {
  if (!IsValidQueueName(queue)) return nullptr;
  const QByteArray resource = "/printers/" + queue.toUtf8() + ".ppd";
  PpdStore& store = Store();
  const std::lock_guard lock(store.mutex);
  const QByteArray key = StoreKey(queue.toUtf8());
  const auto kept = store.kept.find(key);

  // A connection of this fetch's own, so that the condition goes with this request only.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  const int fd = http ? memfd_create("queue-ppd", MFD_CLOEXEC) : -1;
  if (fd < 0) {
    if (http) httpClose(http);
    store.kept.erase(key);
    return nullptr;
  }
  if (kept != store.kept.end())
    httpSetField(http, HTTP_FIELD_IF_MODIFIED_SINCE, IfModifiedSince(kept->second).constData());
  const http_status_t status = cupsGetFd(http, resource.constData(), fd);
  const time_t modified = httpGetDateTime(httpGetField(http, HTTP_FIELD_LAST_MODIFIED));
  httpClose(http);

  if (status == HTTP_STATUS_NOT_MODIFIED && kept != store.kept.end()) {
    close(fd);
    ++store.counts.confirmed;
    return kept->second.ppd;
  }
  // Anything but the PPD itself (a removed queue, a stopped scheduler) forgets the kept copy.
  store.kept.erase(key);
  if (status != HTTP_STATUS_OK) {
    close(fd);
    return nullptr;
  }
  ++store.counts.downloads;
  const qint64 length = lseek(fd, 0, SEEK_END);
  std::shared_ptr<QueuePpd> ppd = ReadFrom(fd);
  if (ppd && modified > 0) store.kept[key] = {ppd, modified, length};
  return ppd;
}

QueuePpd::FetchCounts QueuePpd::Counts() {
  PpdStore& store = Store();
  const std::lock_guard lock(store.mutex);
  return store.counts;
}

std::unique_ptr<QueuePpd> QueuePpd::Parse(const QByteArray& content) {
  const int fd = memfd_create("ppd", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (write(fd, content.constData(), size_t(content.size())) != content.size()) {
    close(fd);
    return nullptr;
  }
  return ReadFrom(fd);
}

std::unique_ptr<QueuePpd> QueuePpd::ReadFrom(int fd) {
  if (lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* file = fdopen(fd, "r");
  if (!file) {
    close(fd);
    return nullptr;
  }
  ppd_file_t* ppd = ppdOpen(file);
  fclose(file);
  if (!ppd) return nullptr;
  ppdMarkDefaults(ppd);
  return std::unique_ptr<QueuePpd>(new QueuePpd(ppd));
}

QueuePpd::~QueuePpd() { ppdClose(ppd_); }

QByteArray QueuePpd::Attribute(const char* keyword, const QByteArray& spec) const {
  ppd_attr_t* attr = ppdFindAttr(ppd_, keyword, spec.isEmpty() ? nullptr : spec.constData());
  return attr && attr->value ? QByteArray(attr->value) : QByteArray();
}

bool IsValidQueueName(const QString& queue) {
  const QByteArray name = queue.toUtf8();
  if (name.isEmpty() || name.size() > 127) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7f || c == '/' || c == '#' || c == '?' || c == '\\' || c == '\'' || c == '"')
      return false;
  }
  return true;
}

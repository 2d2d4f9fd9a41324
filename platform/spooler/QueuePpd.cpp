#include "platform/spooler/QueuePpd.h"

#include <cups/cups.h>

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

std::unique_ptr<QueuePpd> QueuePpd::Fetch(const QString& queue) {
  if (!IsValidQueueName(queue)) return nullptr;
  const int fd = memfd_create("queue-ppd", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  const QByteArray resource = "/printers/" + queue.toUtf8() + ".ppd";
  if (cupsGetFd(CUPS_HTTP_DEFAULT, resource.constData(), fd) != HTTP_STATUS_OK) {
    close(fd);
    return nullptr;
  }
  return ReadFrom(fd);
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

#include "catalogue/FileInformation.h"

#include "app/PathParts.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <limits>

int32_t SizeInKiB(uint64_t bytes) {
  // A file of 2 TiB or more would not fit the 32-bit field; it sorts as the largest.
  constexpr uint64_t kLargest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::min(bytes / 1024, kLargest));
}

int64_t LocalCalendarTime(int64_t utcSeconds) {
  const time_t moment = static_cast<time_t>(utcSeconds);
  tm calendar{};
  if (!localtime_r(&moment, &calendar) || calendar.tm_year < 0) return 0;
  calendar.tm_isdst = -1;
  const time_t converted = mktime(&calendar);
  return converted == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(converted);
}

FileInformation ReadFileInformation(const QString& path) {
  FileInformation information;
  information.fileName = GetFileNamePart(path);
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return information;
  information.sizeKiB = SizeInKiB(static_cast<uint64_t>(status.st_size));
  information.lastWriteTime = LocalCalendarTime(status.st_mtim.tv_sec);
  return information;
}

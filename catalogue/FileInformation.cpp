#include "catalogue/FileInformation.h"

#include "app/PathParts.h"
#include "platform/base/NativeName.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <limits>

int32_t SizeInKiB(uint64_t bytes) {
  // A file of 2 TiB or more would not fit the 32-bit field; it sorts as the largest.
  constexpr uint64_t kLargest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::min(bytes / 1024, kLargest));
}

int64_t WriteTimeOrZeroBefore1900(int64_t secondsSince1970) {
  constexpr int64_t kStartOf1900 = -2208988800;
  return secondsSince1970 < kStartOf1900 ? 0 : secondsSince1970;
}

FileInformation ReadFileInformation(const QString& path) {
  FileInformation information;
  information.fileName = GetFileNamePart(path);
  struct stat status {};
  if (::stat(NativeName(path).constData(), &status) != 0) return information;
  information.sizeKiB = SizeInKiB(static_cast<uint64_t>(status.st_size));
  // The file's own moment: a trip through the local calendar is ambiguous in the hour that
  // autumn repeats and would move such files by an hour.
  information.lastWriteTime = WriteTimeOrZeroBefore1900(status.st_mtim.tv_sec);
  return information;
}

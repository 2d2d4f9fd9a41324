#pragma once

#include <QString>

#include <cstdint>

// What the catalogue shows and sorts by besides the picture: name, size and last change.
struct FileInformation {
  QString fileName;
  int32_t sizeKiB = 0;
  int64_t lastWriteTime = 0;
};

// Never fails: a file that cannot be read gives size 0 and time 0.
FileInformation ReadFileInformation(const QString& path);

// Whole KiB, remainder dropped.
int32_t SizeInKiB(uint64_t bytes);
// The moment as it stands, or 0 for one before 1900 (UTC).
int64_t WriteTimeOrZeroBefore1900(int64_t secondsSince1970);

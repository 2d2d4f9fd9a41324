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
// The moment as the local calendar shows it, turned back into seconds since 1970 UTC with
// daylight saving time as the system decides it; 0 for a moment before 1900.
int64_t LocalCalendarTime(int64_t utcSeconds);

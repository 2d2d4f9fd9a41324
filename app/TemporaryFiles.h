#pragma once

#include <QString>

#include <cstdint>

// The files the program leaves in its work folder: print, hand-off and conversion copies.
// Only the folder's own entries count; sub-folders and what they hold are left alone, and an
// entry is judged as it is, never by what a symbolic link points at.

struct TemporaryFilesSize {
  int64_t count = 0;
  int64_t bytes = 0;
};

// Nothing for an empty or relative folder path: it could only mean the current directory.
TemporaryFilesSize MeasureTemporaryFiles(const QString& workDir);

// Deletes every entry of the work folder that is not a folder, hidden ones and read-only ones
// included; entries that cannot be deleted are skipped.
void DeleteTemporaryFiles(const QString& workDir);

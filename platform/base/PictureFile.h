#pragma once

// How every engine opens a picture file: a regular file only (RegularFile.h: a FIFO, socket,
// device or folder answers at once), and, when it is a JPEG, one whose headers keep within the
// segment budget (JpegSegments.h), checked before any decoder reads it.

#include "platform/base/JpegSegments.h"
#include "platform/base/RegularFile.h"

#include <QFile>
#include <QString>

namespace picture_file {

using regular_file::Descriptor;

// Why a JPEG is refused: too many segments.
inline constexpr int kPastSegmentBudget = EFBIG;

// The picture at `path` opened for reading (offset 0); a closed descriptor with errno set when
// it is no regular file or a JPEG past the segment budget.
inline Descriptor Open(const QString& path) {
  Descriptor file = regular_file::Open(path);
  if (file && !jpeg_segments::WithinBudget(file.Get(), jpeg_segments::Reach::Headers)) {
    file.Close();
    errno = kPastSegmentBudget;
  }
  return file;
}

// Whether the opened picture may have its pixels decoded: a JPEG's every segment, through all
// its scans, within the budget. Reads the whole JPEG (the decoder is about to), nothing of
// another file.
inline bool MayDecode(const Descriptor& file) {
  return file && jpeg_segments::WithinBudget(file.Get(), jpeg_segments::Reach::WholeStream);
}

// `file` (closed) opened on the picture at `path` as Open() opens it, for Qt's readers.
inline bool OpenInto(QFile& file, const QString& path) { return regular_file::OpenInto(file, Open(path)); }

}  // namespace picture_file

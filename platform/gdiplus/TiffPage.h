#pragma once

// One page of a TIFF opened with libtiff, for the readers that need more than Qt's TIFF reader
// gives. libtiff reads the descriptor checked to be a regular file, never the path again, and
// broken files answer through the results, not through messages on the terminal.

#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"

#include <QString>

#include <memory>

#include <tiffio.h>

namespace tiff_page {

struct Closer {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using File = std::unique_ptr<TIFF, Closer>;

// Page `page` (from 0) of the TIFF at `path`; null when it cannot be opened.
inline File Open(const QString& path, int page) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  regular_file::Descriptor file = regular_file::Open(path);
  if (!file) return nullptr;
  // Read, not mapped: a mapped file's pages stay resident while it is open, so a master being
  // read would cost its whole file in memory beside its picture.
  File tiff(TIFFFdOpen(file.Get(), NativeName(path).constData(), "rm"));
  if (!tiff) return nullptr;
  file.Release();  // closed by TIFFClose
  if (!TIFFSetDirectory(tiff.get(), tdir_t(page))) return nullptr;
  return tiff;
}

}  // namespace tiff_page

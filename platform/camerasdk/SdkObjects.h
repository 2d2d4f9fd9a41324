#pragma once

// The objects behind the SDK's handles.

#include "platform/camerasdk/CameraProperties.h"
#include "platform/camerasdk/CameraSdk.h"
#include "platform/camerasdk/RawFile.h"

#include <QSize>

#include <memory>
#include <optional>

namespace camerasdk {

struct SdkObject {
  virtual ~SdkObject() = default;
};

// A file named for reading, or the target of a conversion (kCreateNew).
struct FileStream : SdkObject {
  QString path;
  bool forWriting = false;
};

// The block of bytes that rendering writes into: its own, or the caller's bitmap.
struct MemoryStream : SdkObject {
  struct Bitmap {
    uint8_t* rows = nullptr;
    QSize size;
    size_t stride = 0;
  };

  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  std::optional<Bitmap> bitmap;  // set for a bitmap stream, which never owns its bytes
  ProgressCallback progress = nullptr;
  void* progressContext = nullptr;

  // Where a picture of `output` pixels goes: the bitmap's rows, or packed rows in place of what
  // the stream held. Fresh bytes are left as they come: the renderer writes every one, so
  // clearing them first would be a wasted pass over a large picture.
  RowTarget TargetFor(QSize output) {
    if (bitmap) return bitmap->size == output ? RowTarget{bitmap->rows, int(bitmap->stride), true} : RowTarget{};
    const size_t rowBytes = size_t(output.width()) * 3;
    bytes = std::make_unique_for_overwrite<uint8_t[]>(rowBytes * size_t(output.height()));
    size = rowBytes * size_t(output.height());
    return {bytes.get(), int(rowBytes), false};
  }

  void ReportProgress(int percent) const {
    if (progress) progress(progressContext, percent);
  }
};

// One picture file: a RAW that LibRaw identified, or a plain picture (a camera JPEG).
struct ImageRef : SdkObject {
  QString path;
  std::optional<RawFacts> raw;  // nothing for a plain picture
  QSize plainSize;  // the plain picture's own size
  CameraMetadata metadata;
  std::optional<QByteArray> rawPreview;  // read on first use; empty when there is none
};

}  // namespace camerasdk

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

// The block of bytes that rendering writes into.
struct MemoryStream : SdkObject {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  ProgressCallback progress = nullptr;
  void* progressContext = nullptr;

  // Room for `count` bytes in place of what the stream held, left as it comes: the renderer
  // writes every one, so clearing them first would be a wasted pass over a large picture.
  uint8_t* Replace(size_t count) {
    bytes = std::make_unique_for_overwrite<uint8_t[]>(count);
    size = count;
    return bytes.get();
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

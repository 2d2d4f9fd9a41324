#pragma once

// The objects behind the SDK's handles.

#include "platform/camerasdk/CameraProperties.h"
#include "platform/camerasdk/CameraSdk.h"
#include "platform/camerasdk/RawFile.h"

#include <QSize>

#include <optional>
#include <vector>

namespace camerasdk {

struct SdkObject {
  virtual ~SdkObject() = default;
};

// A file named for reading, or the target of a conversion (kCreateNew).
struct FileStream : SdkObject {
  QString path;
  bool forWriting = false;
};

// A growing block of bytes that rendering writes into.
struct MemoryStream : SdkObject {
  std::vector<uint8_t> bytes;
  ProgressCallback progress = nullptr;
  void* progressContext = nullptr;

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

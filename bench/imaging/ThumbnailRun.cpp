#include "bench/imaging/ThumbnailRun.h"

#include "imaging/ClassifyImageFile.h"

#include <QImageWriter>

bool MakeThumbnail(ImageAccess& access, const QString& path, uint16_t code, const QString& outputPath) {
  const RECT size = access.GetPhysicalSize(path, code, 0);
  if (size.IsEmpty()) return false;
  const double scale = double(kThumbnailBox) / std::max(size.Width(), size.Height());
  const int width = std::max(1, int(size.Width() * scale)), height = std::max(1, int(size.Height() * scale));
  MemoryDC dc;
  std::shared_ptr<GdiBitmap> bitmap;
  if (!access.PrepareOffscreenBitmap(bitmap, dc, 0, 0, width, height)) return false;
  if (!access.DrawThumbnail(DrawRequest::Into(path, dc, code, {0, 0, width, height}))) return false;
  return outputPath.isEmpty() || QImageWriter(outputPath, "jpeg").write(bitmap->Pixels());
}

static uint16_t FallbackCode(uint16_t code) {
  switch (code) {
    case 2: return 4;
    case 4: return 3;
    case 5: return 7;
    case 7: return 6;
    default: return code;
  }
}

bool MakeLoaderThumbnail(ImageAccess& access, const QString& path, const QString& outputPath) {
  const uint16_t code = ClassifyImageFile(path);
  if (MakeThumbnail(access, path, code, outputPath)) return true;
  const uint16_t next = FallbackCode(code);
  return next != code && MakeThumbnail(access, path, next, outputPath);
}

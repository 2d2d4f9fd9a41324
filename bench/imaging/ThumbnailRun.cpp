/*
 * Draws a picture into an offscreen bitmap scaled to the thumbnail box, optionally saves it, and
 * can retry with a second decoder.
 */
#include "bench/imaging/ThumbnailRun.h"

#include "imaging/ClassifyImageFile.h"
#include "imaging/DecoderCodes.h"

#include <QImageWriter>

bool MakeThumbnail(ImageAccess& access, const QString& path, uint16_t code, const QString& outputPath) {
  const RECT size = access.GetPhysicalSize(path, code, 0);
  if (size.IsEmpty()) return false;
  // The longer side sets the scale: 1200 x 800 gets a height of 105. A 4000 x 10 strip would
  // truncate to height 0, hence the minimum of 1.
  const double scale = double(kThumbnailBox) / std::max(size.Width(), size.Height());
  const int width = std::max(1, int(size.Width() * scale)), height = std::max(1, int(size.Height() * scale));
  MemoryDC dc;
  std::shared_ptr<GdiBitmap> bitmap;
  if (!access.PrepareOffscreenBitmap(bitmap, dc, 0, 0, width, height)) return false;
  if (!access.DrawThumbnail(DrawRequest::Into(path, dc, code, {0, 0, width, height}))) return false;
  return outputPath.isEmpty() || QImageWriter(outputPath, "jpeg").write(bitmap->Pixels());
}

bool MakeLoaderThumbnail(ImageAccess& access, const QString& path, const QString& outputPath) {
  const uint16_t code = ClassifyImageFile(path);
  if (MakeThumbnail(access, path, code, outputPath)) return true;
  const uint16_t next = NextThumbnailDecoder(code);
  // An unchanged code means there is no other decoder to try.
  return next != code && MakeThumbnail(access, path, next, outputPath);
}

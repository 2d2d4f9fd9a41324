#pragma once

// The image facade: every picture the program measures, draws, prints or thumbnails goes
// through here, routed by the item's decoder code to one of the decoders:
//   codes 1, 5, 8     the camera RAW decoder
//   codes 2, 4, 7, 10 the built-in decoder (code 2 thumbnails through the camera decoder)
//   codes 3, 6, 9, 11 the second engine's decoder
// Any other code fails. Every operation answers 0 or an empty rectangle for a missing file, or
// one that is no regular file (a FIFO, socket, device or folder), without calling a decoder,
// and lets no exception escape. Each decoder opens files as platform/base/PictureFile.h says.

#include "imaging/CameraDecoder.h"
#include "imaging/CameraRawDecoder.h"
#include "imaging/DrawRequest.h"
#include "imaging/GdiplusDecoder.h"
#include "imaging/LeadDecoder.h"
#include "imaging/ShootingInfo.h"
#include "platform/gdi/MemoryDC.h"

#include <memory>

class ImageAccess {
 public:
  ImageAccess();
  ~ImageAccess();

  RECT GetPhysicalSize(QString path, uint16_t decoderCode, int32_t frameIndex);
  // The pixels across and down the drawing decoder gives the picture; empty when unknown.
  SIZE GetPixelSize(QString path, uint16_t decoderCode, int32_t frameIndex);
  // Whether the file can be measured with its code or the next ones to try (2 → 3 → 4; 5 and 7
  // → 6; a code-7 TIFF of the camera decoder's layout starts at 5).
  BOOL GetPhysicalSizeWithFallback(QString path, uint16_t decoderCode);
  BOOL ReadShootingInfo(QString path, uint16_t decoderCode, ShootingInfo& info);
  BOOL DrawThumbnail(DrawRequest request);
  // Whether the built-in decoder's DrawThumbnail draws the request from the camera's Exif
  // thumbnail the file carries rather than from the picture's own pixels.
  BOOL ThumbnailIsEmbedded(DrawRequest request);
  BOOL PrintImage(DrawRequest request);
  BOOL DrawImage(DrawRequest request);
  // The page count through the code's decoder; 0 when unknown.
  int32_t GetPageCount(QString path, uint16_t decoderCode);
  // Replaces `bitmap` with a black 32-bit bitmap of the rectangle's size selected into `dc`;
  // when none can be made (empty rectangle, no memory) `bitmap` is left null and the answer is 0.
  // The rectangle is in logical pixels; the bitmap holds `ratio` device pixels for each.
  BOOL PrepareOffscreenBitmap(std::shared_ptr<GdiBitmap>& bitmap, MemoryDC& dc, int left, int top, int right,
                              int bottom, qreal ratio = 1);

  GdiplusDecoder& Gdiplus() { return gdiplus_; }
  LeadDecoder& Lead() { return lead_; }
  // The camera RAW decoder; a test may install another in its place.
  CameraDecoder* Camera() { return camera_.get(); }
  // The built-in camera RAW decoder, for its conversion and its corrected-copy hook; null
  // when another was installed.
  CameraRawDecoder* CameraRaw();
  void SetCameraDecoder(std::unique_ptr<CameraDecoder> camera);
  // Where the print paths report their progress.
  void SetPrintProgress(const PrintProgressSink& sink);

 private:
  ImageDecoder* DecoderFor(uint16_t decoderCode);

  ImageDecoder engineSession_;  // the facade's own start of the built-in engine
  LeadDecoder lead_;
  GdiplusDecoder gdiplus_;
  std::unique_ptr<CameraDecoder> camera_;
  PrintProgressSink printProgress_;
};

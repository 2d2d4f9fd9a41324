#pragma once

// The decoder over the camera SDK: camera RAW files (codes 1, 5, 8) and the embedded
// thumbnails of camera JPEGs (code 2). Pictures are rendered by the SDK into packed RGB rows,
// copied into a RawCanvas and drawn turned by the file's orientation and the user's turns.

#include "imaging/CameraDecoder.h"
#include "platform/gdi/TurnedImage.h"

#include <functional>

class LeadDecoder;

// Develops `request`'s picture into a temporary JPEG and rewrites the request's path and
// decoder code to it; false when it cannot (no main window or active document, no copy).
using CorrectedCopyMaker = std::function<bool(DrawRequest& request)>;

class CameraRawDecoder : public CameraDecoder {
 public:
  // `lead` draws the corrected copies.
  explicit CameraRawDecoder(LeadDecoder& lead);
  ~CameraRawDecoder() override;

  // 1 for any file the SDK opens (camera files have one picture); 0 for one it cannot open.
  int32_t GetPageCount(const QString& path) override;
  // Half size for the screen. With the correction flag: through the corrected-copy maker the
  // application installs and the second engine; 0 while none is installed. A picture that
  // cannot be developed answers 0 (its canvas, mid grey, is still drawn).
  BOOL Draw(DrawRequest request) override;
  // Full size, with the SDK's progress; 0 when the picture cannot be developed.
  BOOL Print(DrawRequest request) override;
  RECT GetRawSize(const QString& path, uint16_t decoderCode) override;
  // Code 2: the Exif thumbnail upright by the orientation, only when it then lies the same way
  // as the cell; other codes: the largest preview, upright and turned by the request's turns.
  BOOL DrawThumbnail(DrawRequest request) override;
  BOOL ReadRawInfo(const QString& path, ShootingInfo& info) override;
  BOOL FillInfoGapsFromRaw(const QString& path, ShootingInfo& info) override;

  // Writes `source` as a JPEG (selector 0), TIFF (1) or 16-bit TIFF (2) unturned, with
  // orientation 1; the transform the orientation asked for goes to `transform` when given.
  BOOL ConvertRaw(const QString& source, const QString& target, PictureTransform* transform, int32_t selector,
                  int32_t quality);

  void SetCorrectedCopyMaker(CorrectedCopyMaker maker) { correctedCopyMaker_ = std::move(maker); }

 private:
  BOOL Render(const DrawRequest& request, bool printing);
  BOOL DrawCorrected(DrawRequest request);
  BOOL ReadInfo(const QString& path, ShootingInfo& info, bool gapsOnly);
  static int32_t ReportSdkProgress(void* context, int32_t percent);

  LeadDecoder& lead_;
  CorrectedCopyMaker correctedCopyMaker_;
};

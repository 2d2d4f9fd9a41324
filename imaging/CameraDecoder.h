#pragma once

// What the image facade asks of the camera RAW decoder (codes 1, 5 and 8, and thumbnails of
// code 2). The facade holds one when the RAW engine is built in; without it these codes fail
// like a decoder that cannot open the file.

#include "imaging/ImageDecoder.h"
#include "imaging/ShootingInfo.h"

class CameraDecoder : public ImageDecoder {
 public:
  // (0, 0, width × 254 ÷ 72, height × 254 ÷ 72) from the camera's image information.
  virtual RECT GetRawSize(const QString& path, uint16_t decoderCode) = 0;
  virtual BOOL DrawThumbnail(DrawRequest request) = 0;
  // 1 when the model was read.
  virtual BOOL ReadRawInfo(const QString& path, ShootingInfo& info) = 0;
  // Fills only empty fields; 1 when it filled the model itself.
  virtual BOOL FillInfoGapsFromRaw(const QString& path, ShootingInfo& info) = 0;
};

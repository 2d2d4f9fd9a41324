#pragma once

#include "catalogue/TurnedThumbnail.h"
#include "imaging/ShootingInfo.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/MemoryDC.h"

#include <QString>

#include <cstdint>
#include <memory>

// Bits of appliedEdits and pendingEdits.
inline constexpr int32_t kEditTurned = 1;
inline constexpr int32_t kEditCorrected = 2;

// One image the catalogue knows: its file, the decoder that reads it, its place and thumbnail
// in the grid, its selection and the edits the user asked for. The item owns its strings, its
// two thumbnail device contexts and its bitmap; they go with it. Items live in a CThumbChain,
// which alone creates, links and deletes them.
struct CThumbItem {
  QString path;
  QString handOffPath;       // the file printing and hand-off use when not empty
  uint16_t decoderCode = 0;  // 0: no decoder, never drawn
  uint16_t pageIndex = 0;
  uint32_t typeBit = 0;  // the file type of the path's extension (FileTypeBit), 0 for none
  RECT imageRect;  // (0, 0, width, height) in tenths of a millimetre; empty until measured
  // Thumbnail pixels may be shared with another item or with the copy (ThumbnailSharing.h).
  std::unique_ptr<MemoryDC> thumbDC;      // the thumbnail as the grid shows it
  std::unique_ptr<MemoryDC> thumbCopyDC;  // the thumbnail before the first edit; none until then
  std::shared_ptr<GdiBitmap> thumbBitmap;
  TurnedThumbnail turnedThumb;  // thumbDC as a turned item's cell shows it
  RECT cellRect;   // the grid cell, in content coordinates
  RECT thumbRect;  // the thumbnail inside the cell, relative to the cell's top-left corner
  int32_t selected = 0;
  int32_t focused = 0;
  int32_t quarterTurns = 0;  // clockwise, 0 to 3
  int32_t appliedEdits = 0;
  QString fileName;
  int32_t sizeKiB = 0;
  int64_t lastWriteTime = 0;  // seconds since 1970 UTC; 0 when unknown or before 1900
  ShootingInfo shootingInfo;
  int32_t pendingEdits = 0;  // edits made in the work list and not yet written out
  CThumbItem* next = nullptr;
  CThumbItem* prev = nullptr;
};

#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/DeviceContext.h"

#include <QString>

#include <cstdint>

// Bit of DrawRequest::flags: run the automatic image correction on the way to the target.
inline constexpr uint32_t kDrawWithCorrection = 2;

// What to draw, print or thumbnail, and where. Passed by value to every decoder.
struct DrawRequest {
  QString path;
  DeviceContext* dc = nullptr;
  uint16_t decoderCode = 0;
  RECT printRect;  // target of the second engine's print path
  RECT drawRect;   // target of every other path
  int32_t quarterTurns = 0;  // extra clockwise turns the user asked for, 0 to 3
  uint16_t scalePercent = 100;  // carried for the caller; decoders do not read it
  int32_t frameIndex = 0;  // page of a multi-page file, from 0
  uint32_t flags = 0;

  bool WantsCorrection() const { return (flags & kDrawWithCorrection) != 0; }

  // Drawing `path` into `rect` of `dc`, as a thumbnail cell or a placed picture: both
  // rectangles set, no turn, first page, no correction.
  static DrawRequest Into(const QString& path, DeviceContext& dc, uint16_t decoderCode, const RECT& rect) {
    DrawRequest request;
    request.path = path;
    request.dc = &dc;
    request.decoderCode = decoderCode;
    request.printRect = request.drawRect = rect;
    return request;
  }
};

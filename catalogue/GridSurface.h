#pragma once

#include "platform/base/WinTypes.h"

#include <QtGlobal>

class MemoryDC;
class QRegion;

// What the thumbnail grid draws on: the thumbnail view's back buffer, the size of its client
// area and its scroll position. The view implements it; content coordinates minus the scroll
// position are view coordinates.
class GridSurface {
 public:
  virtual ~GridSurface() = default;
  // Null while the view has no back buffer.
  virtual MemoryDC* BackBuffer() = 0;
  // Device pixels per logical pixel of the screen the view is on.
  virtual qreal DeviceRatio() const = 0;
  virtual POINT ScrollPosition() const = 0;
  virtual int ClientHeight() const = 0;
  // Scrolls to the position (within the scroll range) without drawing anything.
  virtual void ScrollTo(POINT position) = 0;
  // Copies the region of the back buffer to the screen now.
  virtual void InvalidateAndUpdate(const QRegion& region) = 0;
};

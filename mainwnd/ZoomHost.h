#pragma once

#include "platform/base/WinTypes.h"

// What the zoom bar and the zoom dialog ask of the window whose picture they zoom.
class ZoomHost {
 public:
  virtual ~ZoomHost() = default;
  // The shown picture's size at 100 %, turned as it is shown; the fit zoom is taken against it.
  virtual RECT DisplayRect() const = 0;
  // Puts the picture back where it sits before any drag.
  virtual void ResetPan() = 0;
  // Repaints the picture area at once.
  virtual void RepaintView() = 0;
};

// The zoom shared by the preview, its zoom bar and the zoom dialog (the application's fields).
struct ZoomState {
  int& zoomPercent;
  int& zoomToFit;
  RECT& zoomView;  // the preview's picture area: the fit target
};

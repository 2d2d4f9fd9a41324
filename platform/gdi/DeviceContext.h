#pragma once

#include "platform/base/WinTypes.h"
#include "platform/colour/IccProfile.h"
#include "platform/colour/ImageConversion.h"
#include "platform/gdi/DevicePixels.h"
#include "platform/gdi/TurnedImage.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>

// What the program draws on: a memory device context over a QImage back buffer, or a printer
// page. Coordinates are device pixels with GDI's conventions (exclusive right/bottom edges).
// The memory implementation lives beside this header; the printer page lives in the spooler
// layer and renders into a PDF.

// GetDeviceCaps indices (the values the drawing and printing code asks for).
enum DeviceCapsIndex : int {
  TECHNOLOGY = 2,
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  RASTERCAPS = 38,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};

enum DeviceTechnology : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };

// Stretch modes for pictures drawn larger or smaller than their pixels.
enum StretchMode : int { COLORONCOLOR = 3, HALFTONE = 4 };

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  virtual int GetDeviceCaps(int index) const = 0;

  // Device pixels per logical pixel: a buffer for a high-density screen holds more than one, and
  // a picture drawn into it is decoded for them.
  virtual qreal Ratio() const { return 1; }

  // Draws the `source` rectangle of `image` into `dest`, resampled with `mode`, clipped to the
  // context's clip region; the transparent parts of a picture with alpha leave what is there.
  virtual void StretchImage(const QImage& image, const RECT& source, const RECT& dest, StretchMode mode) = 0;

  // Draws the whole of `stored`, as `transform` shows it, into `dest` as StretchImage does. This
  // draws a transformed copy; a context that can turn a picture as it places it does so.
  virtual void StretchTurnedImage(const QImage& stored, PictureTransform transform, const RECT& dest,
                                  StretchMode mode) {
    const QImage turned = TurnedImage(stored, transform);
    StretchImage(turned, {0, 0, turned.width(), turned.height()}, dest, mode);
  }

  // The colours the context's pixels stand for: sRGB unless it knows better (a screen buffer
  // holds the display's colours).
  virtual IccProfile OutputProfile() const { return IccProfile::Srgb(); }

  // As StretchTurnedImage, for a picture whose samples are in the colours of `profile`: they are
  // converted to the context's own colours first (a picture already in them is drawn as it is).
  virtual void StretchTurnedPicture(const QImage& stored, const IccProfile& profile, PictureTransform transform,
                                    const RECT& dest, StretchMode mode) {
    const IccProfile output = OutputProfile();
    if (profile == output) return StretchTurnedImage(stored, transform, dest, mode);
    const QImage converted = ConvertedImage(stored, profile, output);
    StretchTurnedImage(converted.isNull() ? stored : converted, transform, dest, mode);
  }

  // Places a whole JPEG file, as `transform` shows it, into `dest` as its own bytes, in the
  // colours of `profile`, where the context can keep them (a printer page). False when it
  // cannot: the caller then draws the decoded pixels.
  virtual bool PlaceJpeg(const QByteArray& /*jpeg*/, const IccProfile& /*profile*/, PictureTransform /*transform*/,
                         const RECT& /*dest*/) {
    return false;
  }

  // Fills `rect` with a solid colour.
  virtual void FillRect(const RECT& rect, QRgb colour) = 0;
};

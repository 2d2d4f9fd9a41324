#pragma once

// A memory device context: the back buffer that windows and thumbnails draw into before the
// result is copied to the screen. It draws into the 32-bit bitmap selected into it, with GDI's
// pixel conventions: exclusive right and bottom edges, Rectangle's outline inside the
// rectangle, lines without their last pixel, an optional clip region, no antialiasing.
// Every coordinate it is given is a logical pixel; a bitmap made for a high-density screen
// holds several device pixels for each, and lines, fills, text and pictures are drawn at the
// device's resolution. A line one logical pixel wide covers the device pixels of that logical
// pixel (two at 2x), so frames and rules keep their weight at every ratio.

#include "platform/base/WinTypes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

#include <QFont>
#include <QRect>
#include <QRegion>
#include <QString>

#include <memory>
#include <optional>

// DrawTextW format flags.
enum DrawTextFlags : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
  DT_MODIFYSTRING = 0x10000,
};

class QPainter;

class MemoryDC : public DeviceContext {
 public:
  MemoryDC();

  // Selects `bitmap` (null deselects) and hands back the bitmap selected before.
  std::shared_ptr<GdiBitmap> SelectBitmap(std::shared_ptr<GdiBitmap> bitmap);
  const std::shared_ptr<GdiBitmap>& SelectedBitmap() const { return bitmap_; }
  // The selected bitmap's pixels, in device pixels; null when none is selected.
  QImage* Surface();
  const QImage* Surface() const;
  // Device pixels per logical pixel of the selected bitmap (1 when none is selected).
  qreal Ratio() const override { return bitmap_ ? bitmap_->Ratio() : 1; }
  // The selected bitmap's rectangle in logical pixels; empty when none is selected.
  QRect Bounds() const;
  // The selected bitmap's pixels marked with its ratio and sharing its memory, for a window's
  // painter to copy one to one onto the screen; good while the bitmap stays selected.
  QImage ScreenImage();

  int GetDeviceCaps(int index) const override;
  // A memory context is a screen buffer: it holds the display's colours.
  IccProfile OutputProfile() const override;
  void StretchImage(const QImage& image, const RECT& source, const RECT& dest, StretchMode mode) override;
  void FillRect(const RECT& rect, QRgb colour) override;

  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  QFont SelectFont(const QFont& font);
  const QFont& Font() const { return font_; }
  QRgb SetTextColor(QRgb colour);
  int SetBkMode(int mode);
  int SetStretchBltMode(int mode);

  // The outline with the current pen on the edges just inside the rectangle, the interior with
  // the current brush; with the null pen the filled area is one pixel smaller on the right and
  // bottom, as in GDI.
  void Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  // Draws from the current position up to, but not including, (x, y), which becomes current.
  void LineTo(int x, int y);

  bool BitBlt(int x, int y, int width, int height, const MemoryDC& source, int sourceX, int sourceY);
  // Resampled with the stretch mode: HALFTONE smooth, COLORONCOLOR nearest pixel. The source
  // rectangle is in the source's logical pixels, so a picture selected at 2x gives all its pixels.
  bool StretchBlt(int x, int y, int width, int height, const MemoryDC& source, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight);
  // Copies the source rectangle onto the parallelogram whose upper-left, upper-right and
  // lower-left corners are `points`; quarter turns are exact pixel rotations.
  bool PlgBlt(const POINT points[3], const MemoryDC& source, int sourceX, int sourceY, int sourceWidth,
              int sourceHeight);

  // Clipping: no region means the whole bitmap.
  void SelectClipRgn(const std::optional<QRegion>& region);
  // Combines `region` with the current clip region by `mode` (RGN_AND … RGN_COPY).
  int ExtSelectClipRgn(const QRegion& region, int mode);
  const std::optional<QRegion>& ClipRegion() const { return clip_; }

  // Draws `text` into `rect` with the DT_ flags; returns the text's height. DT_CALCRECT only
  // measures, widening or heightening `rect`; DT_MODIFYSTRING with DT_END_ELLIPSIS writes the
  // shortened text back into `text`.
  int DrawTextW(QString& text, RECT& rect, unsigned flags);

 private:
  int ToDevice(int logical) const { return DevicePixels(logical, Ratio()); }
  QRect ToDevice(const QRect& logical) const;
  void UpdateDeviceClip();
  // The painter works in device pixels, inside the clip region.
  void PreparePainter(QPainter& painter) const;
  // These work in device pixels.
  // Replaces the pixels under `image`; with `blendTransparency` a picture with transparency
  // lies over them instead, as on paper.
  void DrawImageAt(const QImage& image, int x, int y, bool blendTransparency = false);
  // Puts the image's bytes in place of the pixels under it, within the clip region.
  void CopyPixelsAt(const QImage& image, int x, int y);
  // Fills with the clip region applied, as a painter's fillRect would.
  void FillSolid(const QRect& rect, QRgb colour);
  void PlotLine(int x0, int y0, int x1, int y1);
  void EnlargeInto(const QRect& dest, const QImage& source, const QRect& from);
  // PlgBlt onto a parallelogram that is no plain quarter turn of the source.
  bool MapOntoParallelogram(const POINT points[3], const QImage& source, const QRect& from);

  std::shared_ptr<GdiBitmap> bitmap_;
  Pen pen_;
  Brush brush_;
  QFont font_;
  QRgb textColour_ = qRgb(0, 0, 0);
  // Opaque text is drawn on white, as a new device context's background.
  static constexpr QRgb kBackgroundColour = qRgb(255, 255, 255);
  int backgroundMode_ = OPAQUE;
  int stretchMode_ = COLORONCOLOR;
  POINT position_;
  std::optional<QRegion> clip_;        // logical pixels, as given
  std::optional<QRegion> deviceClip_;  // the same in the bitmap's device pixels
};

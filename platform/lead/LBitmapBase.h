#pragma once

// A bitmap of the second imaging engine: one page of a file, at 24 bits per pixel or at the
// file's own depth, turned upright by its Exif orientation, held as a libvips pipeline that is
// computed when painted, turned, saved or converted.

#include "platform/colour/IccProfile.h"
#include "platform/gdi/PackedDib.h"
#include "platform/lead/LeadTypes.h"

#include <QImage>
#include <QString>

#include <memory>

namespace vips {
class VImage;
}
namespace lead_internal {
struct Loader;
}

class LBitmapBase {
 public:
  LBitmapBase();
  ~LBitmapBase();
  LBitmapBase(const LBitmapBase&) = delete;
  LBitmapBase& operator=(const LBitmapBase&) = delete;

  // `bitsPerPixel` 24 converts to 8-bit colour; 0 or the file's own depth keeps 16-bit samples
  // where the file has them. `order` is taken as given (pixels are kept in one order).
  L_INT Load(const QString& path, L_INT bitsPerPixel = 24, L_INT order = ORDER_BGRORGRAY, L_INT page = 1);
  // As Load, for a picture that will be shown no larger than `atLeast`: a JPEG is decoded at
  // the smallest reduced scale that still covers it, a TIFF read from its smallest
  // reduced-resolution level that still covers it (the resolution follows, so the physical
  // size stays). For screen drawing only: printing wants every pixel.
  L_INT LoadForSize(const QString& path, QSize atLeast, L_INT bitsPerPixel = 24, L_INT order = ORDER_BGRORGRAY,
                    L_INT page = 1);
  void Free();
  bool IsAllocated() const;

  L_INT GetWidth() const;
  L_INT GetHeight() const;
  L_INT GetBitsPerPixel() const;
  L_INT GetXResolution() const { return xDpi_; }
  L_INT GetYResolution() const { return yDpi_; }
  void SetResolution(L_INT xDpi, L_INT yDpi);

  // Turns the whole picture clockwise by 9000, 18000 or 27000 hundredths of a degree; the
  // turned picture carries orientation 1 (upright as stored).
  L_INT Rotate(L_INT angle, L_UINT flags = ROTATE_RESIZE, uint32_t fill = 0);
  // Mirrors the whole picture left to right; it too then carries orientation 1.
  L_INT Reverse();

  L_INT SetDstRect(const LRect& rect);
  const LRect& DstRect() const { return destination_; }

  // FILE_JPEG with a quality factor from 2 (finest) to 255 (smallest), or FILE_TIF with 24 or
  // 48 bits per pixel (0 keeps the bitmap's depth). The file holds the pixels, the resolution
  // and the colour profile only (no Exif, XMP or thumbnail of the loaded file). It is written
  // beside `path` and renamed over it, so `path` may be the file the bitmap was loaded from and
  // a failure leaves whatever was there; a new file gets mode 0666 less the umask. With
  // SAVE_NO_REPLACE in `flags` an existing file, folder or link at `path` is never replaced:
  // the save fails instead. On failure LastSaveError() gives the system's reason.
  L_INT Save(const QString& path, L_INT format, L_INT bitsPerPixel, L_INT qualityFactor, L_UINT flags = 0,
             const void* options = nullptr) const;
  QString LastSaveError() const { return lastSaveError_; }

  // A 24-bit packed DIB of the picture; null when there is no bitmap or it cannot be decoded.
  std::unique_ptr<PackedDib> ConvertToDIB(L_UINT flags = 0) const;
  // Builds the bitmap from a 24-bit DIB header and its rows.
  L_INT ConvertFromDIB(const BITMAPINFOHEADER* header, const uint8_t* bits);

  // The picture as RGB32, scaled to `size` when given; a null image when decoding fails or
  // would pass the decode budget.
  QImage Render(QSize size = {}) const;
  // The colours of what Render and ConvertToDIB give: an RGB picture's own profile (embedded,
  // else Adobe RGB by its Exif tags, else sRGB), sRGB for grey and CMYK pictures, converted on
  // loading. A bitmap built from a DIB keeps the colours of the picture it replaces, so a
  // corrected picture stays in its own space; Save embeds them.
  IccProfile ColourProfile() const { return profile_; }

 private:
  // `scale`: the opened picture's size against the file's (its resolution follows); `decoded`:
  // the pixels the decoder works through to produce it.
  // `page`, when given, is the page whose orientation applies (a reduced level carries none).
  L_INT Adopt(const vips::VImage& opened, L_INT bitsPerPixel, double scale, QSize decoded,
              const vips::VImage* page = nullptr);
  L_INT LoadReducedTiff(const lead_internal::Loader& loader, const QString& path, int page, QSize atLeast,
                        L_INT bitsPerPixel);
  L_INT LoadShrunkTiff(const lead_internal::Loader& loader, const QString& path, int page, QSize atLeast,
                       L_INT bitsPerPixel, const vips::VImage& full);
  bool FitsBudget(QSize output) const;

  std::unique_ptr<vips::VImage> image_;
  QSize decoded_;
  // A computation of its pixels failed: libvips may since hand out the failed parts as black
  // without an error, so every later one fails too.
  mutable bool damaged_ = false;
  L_INT xDpi_ = 96, yDpi_ = 96;
  IccProfile profile_ = IccProfile::Srgb();
  LRect destination_;
  mutable QString lastSaveError_;
};

// Multi-page files: the pages are opened one at a time.
class LBitmapList {
 public:
  L_INT Load(const QString& path, L_INT bitsPerPixel = 0, L_INT order = ORDER_BGR);
  // Loads page `index` (from 0) into `bitmap`.
  L_INT GetItem(L_INT index, LBitmapBase* bitmap) const;

 private:
  QString path_;
  L_INT bitsPerPixel_ = 0;
  L_INT order_ = ORDER_BGR;
  L_INT pages_ = 0;
};

#pragma once

// The decoder over the second imaging engine. Its bitmaps load upright by the file's Exif
// orientation; it turns them further by the quarter turns the user asked for, and carries the
// deep-colour test.

#include "imaging/ImageDecoder.h"

#include <QSize>

class LBitmapBase;
struct FILEINFO;

class LeadDecoder : public ImageDecoder {
 public:
  LeadDecoder();
  ~LeadDecoder() override;

  // The file's page count; 0 when its information cannot be read.
  int32_t GetPageCount(const QString& path) override;
  BOOL Draw(DrawRequest request) override;
  // As Draw, into the print rectangle at the picture's own pixel size, with progress reports.
  BOOL Print(DrawRequest request) override;
  // From the pixel size and resolution of the chosen page, upright by its orientation.
  RECT GetPhysicalSize(const QString& path, int32_t frameIndex) override;
  // The first page's, from the file's information alone; empty for any other page.
  SIZE GetPixelSize(const QString& path, int32_t frameIndex) override;
  // The first page at 24 bits, upright by its orientation, stretched into the draw rectangle;
  // no turn of the user's, no correction.
  virtual BOOL DrawThumbnail(DrawRequest request);

  // 1 for 48 or 64 bits per pixel, or 16-bit greyscale.
  BOOL IsDeepColourFile(const QString& path);

 private:
  BOOL Render(const DrawRequest& request, bool printing);
  // Loads page `frameIndex` (multi-page files) or the picture at `bitsPerPixel`; a picture for
  // the screen no larger than `screenSize` needs.
  bool LoadPage(const QString& path, const FILEINFO& info, int32_t frameIndex, int32_t bitsPerPixel,
                LBitmapBase& bitmap, QSize screenSize = {});
};

#pragma once

// The decoder over the built-in imaging engine: JPEG, TIFF and the other formats it opens.
// It honours the Exif orientation, and carries the Exif reader and the TIFF layout test.

#include "imaging/ImageDecoder.h"
#include "imaging/ShootingInfo.h"

class GdiplusDecoder : public ImageDecoder {
 public:
  // The frame count of the first frame dimension; 0 when the file cannot be opened.
  int32_t GetPageCount(const QString& path) override;
  // White fill, then the turned picture in the draw rectangle grown by one pixel to the left
  // and top. With the correction flag, a picture the correction fails on is not drawn. 0 when
  // the picture is not drawn (its pixels cannot be decoded, the correction failed).
  BOOL Draw(DrawRequest request) override;
  // As Draw, with progress reports; a failed correction prints the picture uncorrected.
  BOOL Print(DrawRequest request) override;
  // Orientation-aware size in tenths of a millimetre from the pixel size and resolution.
  RECT GetPhysicalSize(const QString& path, int32_t frameIndex) override;
  // Orientation-aware, from the picture's header.
  SIZE GetPixelSize(const QString& path, int32_t frameIndex) override;
  // The pixel size as if at 72 dpi, in tenths of a millimetre, without orientation.
  virtual RECT GetSizeAt72Dpi(const QString& path, int32_t frameIndex);
  // Colour-managed, turned, no frame choice, fill or correction.
  virtual BOOL DrawThumbnail(DrawRequest request);
  // Whether DrawThumbnail draws the request from the camera's own Exif thumbnail.
  bool DrawsEmbeddedThumbnail(const DrawRequest& request);

  // Fills `info` from the file's Exif items; always 1.
  BOOL ReadExifInfo(const QString& path, ShootingInfo& info);
  // True for an uncompressed 3-sample RGB TIFF whose file is more than five times the size
  // of its picture (a layout the camera decoder reads best).
  bool PassesTiffLayoutTest(const QString& path);

 private:
  BOOL Render(const DrawRequest& request, bool printing);
  void ProgressIfPrinting(bool printing, int percent) const;
};

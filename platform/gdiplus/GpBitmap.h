#pragma once

// A picture opened by the built-in imaging engine. Opening reads the header only, whatever the
// picture's size; the pixels are decoded when the picture is drawn, saved or handed over, within
// the decode budget and at no more than the size the target needs (JPEG through the decoder's
// reduced scales). Rotation and the active frame are applied at decoding.

#include "platform/colour/IccProfile.h"
#include "platform/gdi/TurnedImage.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/PropertyItems.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QImageReader;

class GpBitmap {
 public:
  // GdipLoadImageFromFile / GdipCreateBitmapFromFile (with `colourManaged`, the ICM variant that
  // honours the picture's colour profile, see ColourProfile). Null with `status` set when the
  // file is not a picture the engine reads.
  static std::unique_ptr<GpBitmap> FromFile(const QString& path, bool colourManaged, GpStatus* status = nullptr);
  // GdipCreateBitmapFromGdiDib: a picture already in memory, in the colours of `profile`.
  static std::unique_ptr<GpBitmap> FromPixels(QImage pixels, IccProfile profile = IccProfile::Srgb());

  uint32_t Width() const;
  uint32_t Height() const;
  double HorizontalResolution() const { return xDpi_; }
  double VerticalResolution() const { return yDpi_; }

  // Every picture has one frame dimension (pages); its frame count is the page count.
  uint32_t FrameDimensionsCount() const { return 1; }
  uint32_t FrameCount() const;
  GpStatus SelectActiveFrame(uint32_t index);
  GpStatus RotateFlip(RotateFlipType type);

  std::optional<PropertyItem> GetPropertyItem(uint32_t tag) const;
  // The Exif thumbnail (JPEG bytes) the file carries, read with the property items; empty when
  // there is none.
  QByteArray ExifThumbnail() const;

  // The active frame, as its rotate-flips show it, as RGB32; at least `atLeast` large when given and the engine can
  // decode smaller. Transparent parts are laid over white. A null image when decoding fails.
  QImage Pixels(QSize atLeast = {}) const;
  // As Pixels, but a picture with transparency keeps it (premultiplied ARGB32), to be drawn
  // over what the target already holds.
  QImage Layer(QSize atLeast = {}) const;
  // As Layer, but as stored, before Transform(): for a target that turns it itself.
  QImage UnturnedLayer(QSize atLeast = {}) const;
  // The colours of the pixels handed over. Colour managed, RGB pixels stay as stored in the
  // colours of the file's profile (embedded, else Adobe RGB by the Exif tags, else sRGB), and grey
  // and CMYK pictures are converted to sRGB with theirs as they are decoded; without colour
  // management every picture is taken as sRGB.
  IccProfile ColourProfile() const;
  // The colours of the file's samples as stored, before any conversion (what its own bytes
  // hold); nullopt for CMYK samples without a standard profile.
  std::optional<IccProfile> StoredSamplesProfile() const { return FileProfile(samples_); }
  // What the rotate-flips so far do to the stored pixels.
  PictureTransform Transform() const { return transform_; }
  // Whether the active frame has an alpha channel, known from its header.
  bool HasTransparency() const { return transparent_; }
  // The file's own bytes when it is a JPEG opened from a file, within the decode budget; empty
  // otherwise.
  QByteArray OwnJpegBytes() const;

 private:
  GpBitmap() = default;
  bool ReadFrameHeader(QImageReader& reader);
  bool MayBeGreyAlpha() const;
  QImage Decode(QSize storedTarget) const;
  QImage ReadFrame(QSize scaledTo) const;
  // The profile the file gives samples of `model`; nullopt for CMYK without a standard profile.
  std::optional<IccProfile> FileProfile(ColourModel model) const;
  const FileMetadata& Metadata() const;

  QString path_;
  QByteArray format_;
  bool colourManaged_ = false;
  QImage inMemory_;
  QSize storedSize_;
  double xDpi_ = 96, yDpi_ = 96;
  mutable std::optional<uint32_t> frameCount_;
  uint32_t frame_ = 0;
  QImage::Format decodedFormat_ = QImage::Format_Invalid;
  bool transparent_ = false;
  bool greyAlphaTiff_ = false;
  ColourModel samples_ = ColourModel::Rgb;  // of the active frame
  IccProfile inMemoryProfile_ = IccProfile::Srgb();
  PictureTransform transform_;
  mutable std::optional<FileMetadata> metadata_;
};

#pragma once

// A conversion of 8-bit (and 16-bit RGB) pixel buffers from one profile's colours to another's.
// Transforms are made once for each pair of profiles, layouts, intent and black-point choice
// and shared from a cache; applying one is safe from several threads at once.

#include "platform/colour/IccProfile.h"

#include <QSysInfo>

#include <cstddef>
#include <cstdint>
#include <memory>

// How a buffer holds its samples, in memory order.
enum class PixelLayout {
  Rgb8,    // R G B
  Bgr8,    // B G R: QImage's BGR888
  Bgra8,   // B G R A: QImage's RGB32 and ARGB32 on little-endian machines; A is copied through
  Argb8,   // A R G B: the same formats on big-endian machines
  Grey8,   // one sample
  Cmyk8,   // C M Y K, 0 no ink
  InvertedCmyk8,  // C M Y K, 255 no ink, as Adobe writes CMYK JPEGs
  Rgba16,  // R G B A, 16 bits each in native order: QImage's RGBX64 and RGBA64; A is copied
};

// QImage's RGB32 and ARGB32 on this machine.
inline constexpr PixelLayout kQtRgb32Layout =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PixelLayout::Bgra8 : PixelLayout::Argb8;

enum class RenderingIntent { Perceptual, RelativeColorimetric, Saturation, AbsoluteColorimetric };

class ColourTransform {
 public:
  // The shared transform; null when the engine cannot link the profiles or a layout does not
  // fit its profile's colour model.
  static std::shared_ptr<const ColourTransform> Between(const IccProfile& source, PixelLayout sourceLayout,
                                                        const IccProfile& target, PixelLayout targetLayout,
                                                        RenderingIntent intent = RenderingIntent::RelativeColorimetric,
                                                        bool blackPointCompensation = true);

  // Colours of `source` as they print through `printer` with `intent`, shown in the colours of
  // `target` (relative colorimetric), the colours the printer cannot reach turned into
  // kOutOfGamutMark (SoftProof.cpp). Made afresh (gamut checking builds a table). Null when the
  // profiles cannot be linked.
  static std::shared_ptr<const ColourTransform> GamutMarked(const IccProfile& source, PixelLayout sourceLayout,
                                                            const IccProfile& target, PixelLayout targetLayout,
                                                            const IccProfile& printer, RenderingIntent intent,
                                                            bool blackPointCompensation);

  ~ColourTransform();
  ColourTransform(const ColourTransform&) = delete;
  ColourTransform& operator=(const ColourTransform&) = delete;

  // Converts `pixels` pixels from `in` to `out` (which may be the same buffer when both
  // layouts have the same size per pixel).
  void Apply(const void* in, void* out, size_t pixels) const;
  // Converts `rows` rows of `width` pixels, each row `inStride` / `outStride` bytes apart.
  void ApplyRows(const void* in, size_t inStride, void* out, size_t outStride, int width, int rows) const;

 private:
  ColourTransform(void* handle, int inPixelBytes, int outPixelBytes)
      : handle_(handle), inPixelBytes_(inPixelBytes), outPixelBytes_(outPixelBytes) {}
  void* handle_;
  int inPixelBytes_, outPixelBytes_;
};

// What a soft proof shows where the printer cannot reach a colour: a mid grey, as photo
// editors mark it.
inline constexpr uint8_t kOutOfGamutMark[3] = {128, 128, 128};

// Bytes one pixel of `layout` takes.
int BytesPerPixel(PixelLayout layout);

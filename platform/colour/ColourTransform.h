#pragma once

// A conversion of 8-bit (and 16-bit RGB) pixel buffers from one profile's colours to another's.
// Transforms are made once for each pair of profiles, layouts, intent and black-point choice
// and shared from a cache; applying one is safe from several threads at once.

#include "platform/colour/IccProfile.h"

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

enum class RenderingIntent { Perceptual, RelativeColorimetric, Saturation, AbsoluteColorimetric };

class ColourTransform {
 public:
  // The shared transform; null when the engine cannot link the profiles or a layout does not
  // fit its profile's colour model.
  static std::shared_ptr<const ColourTransform> Between(const IccProfile& source, PixelLayout sourceLayout,
                                                        const IccProfile& target, PixelLayout targetLayout,
                                                        RenderingIntent intent = RenderingIntent::RelativeColorimetric,
                                                        bool blackPointCompensation = true);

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

// Bytes one pixel of `layout` takes.
int BytesPerPixel(PixelLayout layout);

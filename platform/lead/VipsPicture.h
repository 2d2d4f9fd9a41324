#pragma once

// Internal to the engine: opening pictures with libvips and turning them into Qt images.

#include "platform/colour/IccProfile.h"

#include <QImage>
#include <QString>

#include <vips/vips8>

#include <functional>
#include <optional>
#include <string>

namespace lead_internal {

// The libvips loader that reads the file, chosen from its content (every loader looks at the
// file's first bytes, so an operation that opens a file several times chooses once).
struct Loader {
  std::string operation;  // its operation name, as "tiffload"
  // Whether it is the JPEG loader, which can decode at reduced scales.
  bool IsJpeg() const { return operation == "jpegload"; }
};
// Nullopt when no loader reads the file.
std::optional<Loader> LoaderFor(const QString& path);

// The header-only opening of page `page`, whatever its size, through `loader`; nullopt when
// the file cannot be read. Decoding errors (truncated or damaged data) surface later as VError.
// A JPEG is decoded at 1/`jpegShrink` of its size (1, 2, 4 or 8) when asked; a TIFF page's
// reduced-resolution level `subIfd` (from 0) is opened instead of the page when asked. A
// `sequential` picture can be computed only once, top to bottom, and is never held whole.
std::optional<vips::VImage> OpenPage(const Loader& loader, const QString& path, int page, int jpegShrink = 1,
                                     int subIfd = -1, bool sequential = false);
// As above, with the loader chosen for the file.
std::optional<vips::VImage> OpenPage(const QString& path, int page);
// Dots per inch of the picture; 96 when the file states none.
// Whether the picture's Exif orientation (5 to 8) shows its stored columns as rows.
bool OrientationSwapsSides(const vips::VImage& image);

double DotsPerInchX(const vips::VImage& image);
double DotsPerInchY(const vips::VImage& image);
// The picture as 8-bit RGB with three bands, transparent parts laid over white: RGB samples as
// stored, grey and CMYK ones converted to sRGB with their profile (CMYK without one with the
// standard press profile), relative colorimetric with black-point compensation.
vips::VImage AsRgb8(const vips::VImage& image);
// The colours of AsRgb8(image): an RGB picture's embedded profile, else Adobe RGB when its Exif
// tags say so, else sRGB; sRGB for the grey and CMYK pictures AsRgb8 converts.
IccProfile ProfileOfRgb8(const vips::VImage& image);
// Runs `compute`, a computation of pixels (into memory or into a file), and throws VError when
// it threw or when it left a message in libvips's error buffer: the thread pool can answer
// success although a worker failed a moment after the last tile was handed out, leaving that
// tile black, and only the worker's message tells. The caller holds the EngineLock.
void ComputeChecked(const std::function<void()>& compute);
// While one lives, the library builds the row caches of sequential pictures for one thread, as
// a picture opened, built and computed in this thread alone needs them; it sizes them by its
// number of worker threads otherwise. Under the EngineLock nothing else computes meanwhile.
class CachesForOneThread {
 public:
  CachesForOneThread();
  ~CachesForOneThread();
  CachesForOneThread(const CachesForOneThread&) = delete;
  CachesForOneThread& operator=(const CachesForOneThread&) = delete;

 private:
  const int threads_;
};
// The pixels of `image` computed in the calling thread a band of rows at a time, top to
// bottom, into a picture in memory: no worker holds rows of its own, so what a sequential
// picture costs is one band, and a failure is reported where it happens. Throws VError.
vips::VImage ComputedInBands(const vips::VImage& image);
// Computes the pixels into an RGB32 image; throws VError on decoding errors.
QImage ToQImage(const vips::VImage& image);

}  // namespace lead_internal

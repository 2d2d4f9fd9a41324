#pragma once

// Internal to the engine: opening pictures with libvips and turning them into Qt images.

#include <QImage>
#include <QString>

#include <vips/vips8>

#include <optional>

namespace lead_internal {

// The header-only opening of page `page`, whatever its size; nullopt when the file cannot be
// read. Decoding errors (truncated or damaged data) surface later as VError. A JPEG is decoded
// at 1/`jpegShrink` of its size (1, 2, 4 or 8) when asked; a TIFF page's reduced-resolution
// level `subIfd` (from 0) is opened instead of the page when asked.
std::optional<vips::VImage> OpenPage(const QString& path, int page, int jpegShrink = 1, int subIfd = -1);
// Whether the file is a JPEG, which can be decoded at reduced scales.
bool IsJpeg(const QString& path);
// Dots per inch of the picture; 96 when the file states none.
double DotsPerInchX(const vips::VImage& image);
double DotsPerInchY(const vips::VImage& image);
// The picture as 8-bit sRGB with three bands, transparent parts laid over white.
vips::VImage AsRgb8(const vips::VImage& image);
// Computes the pixels into an RGB32 image; throws VError on decoding errors.
QImage ToQImage(const vips::VImage& image);

}  // namespace lead_internal

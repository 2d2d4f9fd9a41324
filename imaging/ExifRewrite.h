#pragma once

#include "imaging/ShootingInfo.h"
#include "platform/base/WinTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

// The tags carried from a picture's Exif source to its saved copy, in order.
const std::vector<uint32_t>& ExifCarriedTags();

// Puts `exifSource`'s metadata, refreshed from `info`, into `target` (a file just written by
// RotateAndSave) without re-encoding its pixels:
// - every carried tag the source has, except those describing the stored data, which stay the
//   target's own, and the orientation, which is 1 (every copy is written upright); Software becomes the
//   program's name; in a JPEG 40962/40963 give the target's size (a TIFF has no such tags);
// - the Exif version, Flashpix version and colour space (and in a JPEG the components) a valid
//   Exif directory holds, when the source has none;
// - from `info`: make, model, date taken (in the Exif form, only when the text holds a whole
//   date and time), copyright (ASCII as UTF-8), exposure time, f-number,
//   focal length (when both numbers are non-zero), exposure bias (when known), metering mode,
//   exposure program, light source, flash (only when their text names a table value) and the
//   ISO (the number leading its text, at most 65535, only when known);
// - a new Exif thumbnail made from the target's picture when the source has one (JPEG only).
// `format` is kSaveFormatJpeg or TIFF, as written. Works the same when the source has no Exif
// or cannot be read. 1 when the target was rewritten; 0 with `target` byte for byte as before
// and the reason in `reason`.
BOOL RewriteExif(int32_t format, const QString& exifSource, const QString& target, const ShootingInfo& info,
                 QString* reason = nullptr);

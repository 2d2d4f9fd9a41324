#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/TurnedImage.h"

#include <QString>

#include <cstdint>

// Loads `source`'s first page (at 24 bits per pixel; at its own depth when `bitsPerPixel` is
// 48), runs the image correction when `flags` has kDrawWithCorrection, mirrors it left to right
// when `transform` says so and then turns it clockwise by its quarter turns (1, 2, 3; any other
// value, 4 and 5 among them, leaves it unturned), keeps its
// resolution unchanged, and saves it to `target` as `format` (kSaveFormatJpeg with the second
// engine's `qualityFactor`, or TIFF at `bitsPerPixel`, 0 keeping the bitmap's depth). The file
// holds pixels, resolution and colour profile only. `source` and `target` may be the same
// file, which is then replaced whole; otherwise an existing entry at `target` is never
// replaced. 1 when saved, else 0 with the reason in `reason`.
BOOL RotateAndSave(int32_t format, const QString& source, const QString& target, uint32_t flags,
                   PictureTransform transform, int32_t qualityFactor, int32_t bitsPerPixel, QString* reason = nullptr);

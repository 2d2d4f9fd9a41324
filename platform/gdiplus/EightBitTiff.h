#pragma once

// Large-format masters: RGB or grey TIFF pages of 8 or 16 bits a sample, stored in strips, read a
// row at a time straight into the 8 bits a sample that screens and printed pages take. A 16-bit
// picture is never held at 16 bits: a 100-megapixel master costs its RGB32 picture and one row,
// where Qt's reader would hold it at 16 bits and then convert it. Masters past the ordinary pixel
// budget are read when their file is in proportion with them (FitsMasterDecodeBudget).

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

// What a picture read this way costs for each pixel: its RGB32 picture; a grey one's 8-bit grey
// picture and the RGB32 copy it becomes.
inline constexpr int64_t kEightBitRgbBytesPerPixel = 4;
inline constexpr int64_t kEightBitGreyBytesPerPixel = 1 + 4;

// Whether a picture of `size` (grey or RGB) in a file of `fileBytes` may be read this way.
bool EightBitTiffFitsBudget(QSize size, bool grey, int64_t fileBytes);

// Page `page` (from 0) as RGB32, or as 8-bit grey for a grey page, when it is a page of that
// layout; nullopt for any other (tiles, separate planes, alpha, a palette, other depths or
// photometrics), which the caller reads otherwise. A null image when it is past the budget or
// its data cannot be decoded.
std::optional<QImage> ReadTiffInEightBits(const QString& path, int page);

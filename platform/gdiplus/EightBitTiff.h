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

// What the reader holds for each pixel: its RGB32 picture.
inline constexpr int64_t kEightBitTiffBytesPerPixel = 4;

// Whether a picture of `size` in a file of `fileBytes` may be read this way.
bool EightBitTiffFitsBudget(QSize size, int64_t fileBytes);

// Page `page` (from 0) as RGB32, carrying its embedded profile as its colour space, when it is
// a page of that layout; nullopt for any other (tiles, separate planes, alpha, a palette, other
// depths or photometrics), which the caller reads otherwise. A null image when it is past the
// budget or its data cannot be decoded.
std::optional<QImage> ReadTiffInEightBits(const QString& path, int page);

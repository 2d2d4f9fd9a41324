#pragma once

// Reading values out of picture property items.

#include "platform/gdiplus/GpBitmap.h"

#include <QString>

#include <optional>

// The first unsigned 16-bit word of the item's value, whatever its type (the low half of a
// LONG or of a RATIONAL's numerator).
std::optional<uint16_t> FirstShort(const GpBitmap& bitmap, uint32_t tag);
// The first number of a BYTE, SHORT or LONG item, read at its declared width (cameras store
// ISO speeds and pixel counts as LONG as often as SHORT); nothing for any other type.
std::optional<uint32_t> FirstNumber(const GpBitmap& bitmap, uint32_t tag);
// The first (numerator, denominator) pair of a RATIONAL item, unsigned as the type is.
std::optional<std::pair<uint32_t, uint32_t>> FirstRational(const GpBitmap& bitmap, uint32_t tag);
// The same of an SRATIONAL item (or of any 8-byte value read as one).
std::optional<std::pair<int32_t, int32_t>> FirstSignedRational(const GpBitmap& bitmap, uint32_t tag);
// An ASCII item as text: UTF-8 when it is valid UTF-8, else Latin-1; at most 259 characters.
std::optional<QString> AsciiText(const GpBitmap& bitmap, uint32_t tag);
// The orientation tag's value, 0 when missing.
int OrientationOf(const GpBitmap& bitmap);

#pragma once

// Reading values out of picture property items.

#include "platform/gdiplus/GpBitmap.h"

#include <QString>

#include <optional>

// The first unsigned 16-bit word of the item's value, whatever its type (the low half of a
// LONG or of a RATIONAL's numerator).
std::optional<uint16_t> FirstShort(const GpBitmap& bitmap, uint32_t tag);
// The first (numerator, denominator) pair of a RATIONAL or SRATIONAL item.
std::optional<std::pair<int32_t, int32_t>> FirstRational(const GpBitmap& bitmap, uint32_t tag);
// An ASCII item as text: UTF-8 when it is valid UTF-8, else Latin-1; at most 259 characters.
std::optional<QString> AsciiText(const GpBitmap& bitmap, uint32_t tag);
// The orientation tag's value, 0 when missing.
int OrientationOf(const GpBitmap& bitmap);

#pragma once

// The value of a RATIONAL property item as the engines hold it: numerator then denominator,
// each four bytes, least significant first.

#include <QByteArray>

#include <cstdint>

inline QByteArray RationalValue(uint32_t numerator, uint32_t denominator) {
  QByteArray bytes(8, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = char(numerator >> (8 * i));
    bytes[4 + i] = char(denominator >> (8 * i));
  }
  return bytes;
}

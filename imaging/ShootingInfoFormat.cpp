/*
 * Turns the stored numbers of shooting values into display texts, with no state shared between the
 * functions.
 */
#include "imaging/ShootingInfoFormat.h"

#include <cstdlib>

QString FormatExposureTime(uint32_t numerator, uint32_t denominator) {
  return QString::asprintf("%u/%u", numerator, denominator);
}

QString FormatAperture(uint32_t numerator, uint32_t denominator) {
  return QString::asprintf("F%.1f", double(numerator) / denominator);
}

// The caller decides the sign, so only magnitudes are printed here: -2 and 3 with `negative` set
// give "EV -2/3".
static QString SignedBias(bool negative, int32_t numerator, int32_t denominator) {
  // The magnitudes as unsigned: the absolute value of INT32_MIN does not fit a signed int.
  const unsigned top = unsigned(std::llabs(numerator)), bottom = unsigned(std::llabs(denominator));
  return QString::asprintf(negative ? "EV -%u/%u" : "EV %u/%u", top, bottom);
}

QString FormatExifExposureBias(int32_t numerator, int32_t denominator) {
  // The product of two 32-bit values needs 64 bits. Its sign joins both signs, so -1 and -3 give
  // "EV 1/3", and a zero denominator counts as no compensation.
  const int64_t product = int64_t(numerator) * denominator;
  if (numerator == 0 || product == 0) return QStringLiteral("EV 0.0");
  return SignedBias(product < 0, numerator, denominator);
}

QString FormatCameraExposureBias(int32_t numerator, int32_t denominator) {
  if (numerator == 0) return QStringLiteral("EV 0.0");
  // The denominator's sign is ignored here: 1 and -3 give "EV 1/3", where the Exif form gives "EV
  // -1/3".
  return SignedBias(numerator < 0, numerator, denominator);
}

QString FormatFocalLength(uint32_t numerator, uint32_t denominator) {
  return QString::asprintf("%.1f mm", double(numerator) / denominator);
}

QString FormatSubjectDistance(uint32_t numerator, uint32_t denominator) {
  return QString::asprintf("%.10g m", double(numerator) / denominator);
}

QString FormatInteger(int64_t value) { return QString::asprintf("%lld", static_cast<long long>(value)); }

QString FormatCameraDate(int year, int month, int day, int hour, int minute, int second) {
  return QString::asprintf("%.4d:%.2d:%.2d %.2d:%.2d:%.2d", year, month, day, hour, minute, second);
}

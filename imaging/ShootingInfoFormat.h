#pragma once

// The display texts of shooting values, numbers in the "C" manner.

#include <QString>

#include <cstdint>

// "1/250" as stored, never reduced.
QString FormatExposureTime(int32_t numerator, int32_t denominator);
// "F5.6".
QString FormatAperture(int32_t numerator, int32_t denominator);
// "EV 0.0" for zero, else "EV 1/3" or "EV -2/3" with absolute numbers. Exif takes the sign and
// the zero test from numerator × denominator; the camera from the numerator alone.
QString FormatExifExposureBias(int32_t numerator, int32_t denominator);
QString FormatCameraExposureBias(int32_t numerator, int32_t denominator);
// "17.4 mm". Exif moves a non-whole quotient up by 0.05 first; the camera shows it as it is.
QString FormatExifFocalLength(int32_t numerator, int32_t denominator);
QString FormatCameraFocalLength(int32_t numerator, int32_t denominator);
// "%d".
QString FormatInteger(int32_t value);
// "2024/05/01 13:45:09".
QString FormatCameraDate(int year, int month, int day, int hour, int minute, int second);

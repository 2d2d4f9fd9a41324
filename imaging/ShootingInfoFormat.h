#pragma once

// The display texts of shooting values, numbers in the "C" manner.

#include <QString>

#include <cstdint>

// "1/250" as stored, never reduced.
QString FormatExposureTime(uint32_t numerator, uint32_t denominator);
// "F5.6".
QString FormatAperture(uint32_t numerator, uint32_t denominator);
// "EV 0.0" for zero, else "EV 1/3" or "EV -2/3" with absolute numbers. Exif takes the sign and
// the zero test from numerator × denominator; the camera from the numerator alone.
QString FormatExifExposureBias(int32_t numerator, int32_t denominator);
QString FormatCameraExposureBias(int32_t numerator, int32_t denominator);
// "17.3 mm": the quotient rounded to the nearest tenth, from Exif and from the camera alike.
QString FormatFocalLength(uint32_t numerator, uint32_t denominator);
// "3.5 m": the quotient to ten significant digits, as exiftool shows it.
QString FormatSubjectDistance(uint32_t numerator, uint32_t denominator);
// "%d".
QString FormatInteger(int64_t value);
// "2024:05:01 13:45:09", the form Exif stores, so a RAW's date reads as a JPEG's does.
QString FormatCameraDate(int year, int month, int day, int hour, int minute, int second);

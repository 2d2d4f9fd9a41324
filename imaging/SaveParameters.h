#pragma once

// Format codes and quality scales of the saving operations.

#include <QString>

#include <cstdint>

// Format codes: JPEG and TIFF (the second engine's own codes).
inline constexpr int32_t kSaveFormatJpeg = 10;
inline constexpr int32_t kSaveFormatTiff = 3;

// The built-in engine's encoder for a format code: "image/jpeg" for JPEG, "image/tiff" for
// every other code.
QString EncoderMimeType(int32_t format);

// The conversion's quality slider runs from 0 (smallest file) to 9 (finest).
inline constexpr int kQualityPositions = 10;
inline constexpr int kDefaultQualityPosition = 7;
// The second engine's quality factor of a slider position: 255, 226, ... 30, 2; positions
// outside 0 to 9 are clamped.
int32_t QualityFactorOfPosition(int position);
// The camera SDK's conversion quality of a slider position: position + 1 (1 to 10).
int32_t SdkQualityOfPosition(int position);

// What the program passes everywhere else: SDK quality 8, quality factor 4, 24-bit TIFF.
inline constexpr int32_t kDefaultSdkQuality = 8;
inline constexpr int32_t kDefaultQualityFactor = 4;
inline constexpr int32_t kTiffBitsPerPixel = 24;

#pragma once

// Decoder codes: which decoder an image item's picture goes to.

#include <cstdint>

enum class DecoderFamily { None, Camera, Gdiplus, Lead };

// For measuring, drawing and printing.
DecoderFamily FamilyForDrawing(uint16_t decoderCode);
// For thumbnails, where code 2 goes to the camera decoder.
DecoderFamily FamilyForThumbnail(uint16_t decoderCode);
// The code to try after a failed thumbnail (2 → 4 → 3, 5 → 7 → 6); the same code when no other
// decoder is left.
uint16_t NextThumbnailDecoder(uint16_t decoderCode);

inline constexpr uint16_t kCodeJpeg = 4;
inline constexpr uint16_t kCodeCameraTiff = 5;
inline constexpr uint16_t kCodeTiff = 7;
inline constexpr uint16_t kCodeRawKd2 = 1;
inline constexpr uint16_t kCodeRawKdr = 8;

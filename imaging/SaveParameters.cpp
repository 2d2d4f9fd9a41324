/*
 * Turns format codes and slider positions into what each engine expects; position 7 gives factor
 * 58 and SDK quality 8.
 */
#include "imaging/SaveParameters.h"

#include <algorithm>
#include <array>

QString EncoderMimeType(int32_t format) { return format == kSaveFormatJpeg ? "image/jpeg" : "image/tiff"; }

int32_t QualityFactorOfPosition(int position) {
  // Falls as the position rises: a lower factor means finer quality.
  static constexpr std::array<int32_t, kQualityPositions> kFactors = {255, 226, 198, 170, 142, 114, 86, 58, 30, 2};
  return kFactors[size_t(std::clamp(position, 0, kQualityPositions - 1))];
}

int32_t SdkQualityOfPosition(int position) { return std::clamp(position, 0, kQualityPositions - 1) + 1; }

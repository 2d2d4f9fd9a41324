/*
 * Maps decoder codes to decoder families with fixed switches; thumbnails differ from drawing for
 * code 2 alone, and unlisted codes give None.
 */
#include "imaging/DecoderCodes.h"

DecoderFamily FamilyForDrawing(uint16_t decoderCode) {
  switch (decoderCode) {
    case 1:
    case 5:
    case 8: return DecoderFamily::Camera;
    case 2:
    case 4:
    case 7:
    case 10: return DecoderFamily::Gdiplus;
    case 3:
    case 6:
    case 9:
    case 11: return DecoderFamily::Lead;
    default: return DecoderFamily::None;
  }
}

DecoderFamily FamilyForThumbnail(uint16_t decoderCode) {
  return decoderCode == 2 ? DecoderFamily::Camera : FamilyForDrawing(decoderCode);
}

// An answer equal to the input ends the retries: 5 gives 7, then 6, then 6 again.
uint16_t NextThumbnailDecoder(uint16_t decoderCode) {
  switch (decoderCode) {
    case 2: return 4;
    case 4: return 3;
    case 5: return 7;
    case 7: return 6;
    default: return decoderCode;
  }
}

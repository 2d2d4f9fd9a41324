#pragma once

// A soft proof: pictures on the display as a printer profile prints them. The colours go to the
// printer's 8-bit values, clipped as the printed page holds them, and back to the display; with
// gamut marks, the colours the printer cannot reach show as kOutOfGamutMark instead.

#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"

#include <memory>

class SoftProof {
 public:
  // Null when the profiles cannot be linked.
  static std::shared_ptr<const SoftProof> Make(const IccProfile& display, const IccProfile& printer,
                                               RenderingIntent intent, bool blackPointCompensation, bool markOutOfGamut);

  // Proofs `rows` rows of `width` pixels of QImage's RGB32 in place, `stride` bytes apart.
  void ApplyRows(void* pixels, size_t stride, int width, int rows) const;

 private:
  std::shared_ptr<const ColourTransform> toPrinter_, toDisplay_, marked_;
};

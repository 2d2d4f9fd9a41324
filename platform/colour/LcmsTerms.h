/*
 * Translates the colour layer's own enumerations into the constants LittleCMS expects when a
 * transform is created. Neither switch has a default label, so a compiler can warn when a new
 * enumerator lacks its case.
 */
#pragma once

// Internal to the colour layer: LittleCMS's names for pixel layouts and rendering intents.

#include "platform/colour/ColourTransform.h"

#include <lcms2.h>

namespace colour_internal {

inline cmsUInt32Number LcmsFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Rgb8: return TYPE_RGB_8;
    case PixelLayout::Bgr8: return TYPE_BGR_8;
    case PixelLayout::Bgra8: return TYPE_BGRA_8;
    case PixelLayout::Argb8: return TYPE_ARGB_8;
    case PixelLayout::Grey8: return TYPE_GRAY_8;
    case PixelLayout::Cmyk8: return TYPE_CMYK_8;
    // Inverted samples run the other way, 255 for no ink and 0 for full ink; the _REV format makes
    // the engine flip them itself.
    case PixelLayout::InvertedCmyk8: return TYPE_CMYK_8_REV;
    case PixelLayout::Rgba16: return TYPE_RGBA_16;
  }
  return 0;
}

inline cmsUInt32Number LcmsIntent(RenderingIntent intent) {
  switch (intent) {
    case RenderingIntent::Perceptual: return INTENT_PERCEPTUAL;
    case RenderingIntent::RelativeColorimetric: return INTENT_RELATIVE_COLORIMETRIC;
    case RenderingIntent::Saturation: return INTENT_SATURATION;
    case RenderingIntent::AbsoluteColorimetric: return INTENT_ABSOLUTE_COLORIMETRIC;
  }
  return INTENT_RELATIVE_COLORIMETRIC;
}

}  // namespace colour_internal

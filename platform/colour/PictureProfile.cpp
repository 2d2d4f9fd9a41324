/*
 * Picks a picture's profile by falling through a fixed order of sources, with the CMYK fallback
 * loaded once and shared.
 */
#include "platform/colour/PictureProfile.h"

std::optional<IccProfile> PictureProfile(const ColourTags& tags, ColourModel samples) {
  // A profile that fails to parse or describes another colour model, say CMYK beside RGB samples,
  // is passed over.
  if (!tags.iccProfile.isEmpty())
    if (auto embedded = IccProfile::FromBytes(tags.iccProfile); embedded && embedded->Model() == samples)
      return embedded;
  if (samples == ColourModel::Cmyk) return StandardCmykProfile();
  if (samples == ColourModel::Rgb && tags.exifColourSpace == kExifColourSpaceUncalibrated &&
      tags.interopIndex.startsWith("R03"))
    return IccProfile::AdobeRgb();
  return IccProfile::Srgb();
}

std::optional<IccProfile> StandardCmykProfile() {
  // The first call's result is kept, nullopt included, so a profile installed later is not noticed
  // until restart.
  static const std::optional<IccProfile> profile = IccProfile::FromFile(kStandardCmykProfilePath);
  return profile;
}

/*
 * Measures how far two sets of pixels lie apart. LabColours turns a pixel buffer into L*a*b*
 * values through a LittleCMS transform, DeltaE2000 compares two such values, and CompareColours
 * folds the differences of index pairs into a mean and a maximum. An empty list from LabColours
 * means no transform could be made (or no pixels were given); CompareColours then has no pairs and
 * reports zeros, so check for the empty list before reading a zero as a match.
 */
#include "platform/colour/ColourDifference.h"

#include "platform/colour/LcmsTerms.h"
#include "platform/colour/LcmsProfile.h"

#include <algorithm>

std::vector<CieLab> LabColours(const IccProfile& profile, PixelLayout layout, const void* pixels, size_t count,
                               RenderingIntent intent) {
  std::vector<cmsCIELab> lab(count);
  const colour_internal::ProfileHandle source = colour_internal::Open(profile);
  cmsHPROFILE labD50 = cmsCreateLab4Profile(nullptr);
  // Unoptimised floating point: this is the yardstick the program's own conversions are held to.
  cmsHTRANSFORM transform = source && labD50 ? cmsCreateTransform(source.get(), colour_internal::LcmsFormat(layout),
                                                                  labD50, TYPE_Lab_DBL, colour_internal::LcmsIntent(intent),
                                                                  cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE)
                                             : nullptr;
  // A LittleCMS transform does not need its profiles once it exists, so the Lab profile is closed
  // here on success and failure alike.
  if (labD50) cmsCloseProfile(labD50);
  if (!transform) return {};
  cmsDoTransform(transform, pixels, lab.data(), cmsUInt32Number(count));
  cmsDeleteTransform(transform);
  std::vector<CieLab> colours(count);
  std::transform(lab.begin(), lab.end(), colours.begin(), [](const cmsCIELab& c) { return CieLab{c.L, c.a, c.b}; });
  return colours;
}

double DeltaE2000(const CieLab& one, const CieLab& other) {
  const cmsCIELab a{one.L, one.a, one.b}, b{other.L, other.a, other.b};
  return cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
}

DeltaESummary CompareColours(const std::vector<CieLab>& one, const std::vector<CieLab>& other) {
  const size_t count = std::min(one.size(), other.size());
  DeltaESummary summary;
  for (size_t i = 0; i < count; ++i) {
    const double difference = DeltaE2000(one[i], other[i]);
    summary.mean += difference;
    summary.max = std::max(summary.max, difference);
  }
  // Without pairs the division is skipped and both figures stay 0 instead of the mean becoming
  // NaN. Differences of 1, 2 and 6 give a mean of 3 and a maximum of 6.
  if (count) summary.mean /= double(count);
  return summary;
}

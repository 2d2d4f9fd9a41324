#pragma once

// Measuring colours: CIE L*a*b* under D50 and the CIEDE2000 difference between two of them,
// for tests and benchmarks that compare a conversion with the engine's own reference.

#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"

#include <cstddef>
#include <vector>

struct CieLab {
  double L = 0, a = 0, b = 0;
};

// The colours of `count` pixels of `layout` described by `profile`, through the intent given.
std::vector<CieLab> LabColours(const IccProfile& profile, PixelLayout layout, const void* pixels, size_t count,
                               RenderingIntent intent = RenderingIntent::RelativeColorimetric);

double DeltaE2000(const CieLab& one, const CieLab& other);

struct DeltaESummary {
  double mean = 0, max = 0;
};
// Mean and largest CIEDE2000 over pairs of colours at the same index (the shorter list counts).
DeltaESummary CompareColours(const std::vector<CieLab>& one, const std::vector<CieLab>& other);

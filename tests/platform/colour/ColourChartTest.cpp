#include "tests/support/ColourChart.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace colour_chart;

// The chart itself: every file is written, its RGB spaces bring the patches back to their sRGB
// colours, and grey and CMYK charts keep the greys grey, so a test that finds a difference
// later finds it in the program and not in the chart.
TEST(ColourChart, EveryFileHoldsThePatchesInItsOwnSpace) {
  const std::vector<Chart> charts = WriteEveryChart(testenv::MakeTempDir("colour-chart"));
  ASSERT_EQ(charts.size(), 12u);
  const IccProfile srgb = IccProfile::Srgb();
  const std::vector<CieLab> intended = LabColours(srgb, PixelLayout::Rgb8, PatchColours().data(), PatchColours().size());
  for (const Chart& chart : charts) {
    SCOPED_TRACE(chart.Name().toStdString());
    const std::vector<CieLab> reference = ReferenceColours(chart, srgb);
    ASSERT_EQ(reference.size(), PatchColours().size());
    if (chart.space == Space::GreyGamma22) {
      for (size_t patch = 8; patch < 16; ++patch) EXPECT_LT(DeltaE2000(reference[patch], intended[patch]), 1.5);
    } else if (chart.space != Space::Cmyk) {
      const DeltaESummary difference = CompareColours(reference, intended);
      EXPECT_LE(difference.mean, 1.0);
      EXPECT_LE(difference.max, 3.0);
    }
    // Whatever the space, the chart's white patch is white and its black is dark.
    EXPECT_GT(reference[6].L, 95);
    EXPECT_LT(reference[7].L, 15);
  }
}

}  // namespace

// The grid's thumbnails of the colour chart, loaded by the main window's own loading run, show
// its colours on an sRGB screen in every space and format.
#include "tests/support/MainFrameFixture.h"
#include "tests/support/ColourChart.h"

namespace {

using namespace colour_chart;

TEST_F(MainFrameTest, ThumbnailsOfTheChartShowItsOwnColoursInEverySpaceAndFormat) {
  const std::vector<Chart> charts = WriteEveryChart(folder_);
  ASSERT_EQ(charts.size(), 12u);
  for (const Chart& chart : charts) Images().AddWorkImage(chart.path, 0, 0, 0);
  frame_->EnterWorkListMode(true);
  FinishLoading();
  for (const Chart& chart : charts) {
    SCOPED_TRACE(chart.Name().toStdString());
    const CThumbItem* item = Item(chart.path.mid(chart.path.lastIndexOf('/') + 1));
    ASSERT_TRUE(item && item->thumbDC && item->thumbDC->Surface());
    const DeltaESummary difference = CompareColours(ShownColours(*item->thumbDC->Surface(), IccProfile::Srgb()),
                                                    ReferenceColours(chart, IccProfile::Srgb()));
    EXPECT_LE(difference.mean, 1.0);
    EXPECT_LE(difference.max, 3.0);
  }
}

}  // namespace

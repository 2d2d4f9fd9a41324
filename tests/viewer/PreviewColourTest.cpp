// The preview shows the colour chart in its own colours on an sRGB screen, whatever space and
// format the file has, patch by patch against LittleCMS's conversion of the stored samples.
#include "tests/support/ColourChart.h"
#include "tests/viewer/PreviewFixture.h"

namespace {

using namespace colour_chart;

TEST_F(PreviewTest, TheChartIsShownInItsOwnColoursInEverySpaceAndFormat) {
  const std::vector<Chart> charts = WriteEveryChart(folder_);
  ASSERT_EQ(charts.size(), 12u);
  QStringList paths;
  for (const Chart& chart : charts) paths << chart.path;
  LoadPaths(paths);
  for (const Chart& chart : charts) {
    SCOPED_TRACE(chart.Name().toStdString());
    Focus(chart.path.mid(chart.path.lastIndexOf('/') + 1));
    WithPreview([&](CPreviewDlg& preview) {
      preview.resize(800, 600);
      app_->m_bZoomToFit = true;
      WaitRendered(preview);
      const RECT display = DisplayRect(preview.Current()->imageRect, 0, true);
      const RECT shown = ZoomedRect(display, app_->m_nZoomPercent, View(), preview.Pan());
      const QImage picture =
          preview.BackBuffer()->copy(QRect(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top));
      const DeltaESummary difference = CompareColours(ShownColours(picture, IccProfile::Srgb()),
                                                      ReferenceColours(chart, IccProfile::Srgb()));
      EXPECT_LE(difference.mean, 1.0);
      EXPECT_LE(difference.max, 3.0);
    });
  }
}

}  // namespace

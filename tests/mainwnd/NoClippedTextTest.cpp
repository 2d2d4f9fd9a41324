#include "tests/mainwnd/MainFrameFixture.h"

#include "catalogue/GridColours.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "platform/gdi/MemoryDC.h"
#include "tests/support/WindowDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

namespace {

const char* const kLanguages[] = {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"};
// A queue name as a printer set-up tool makes it from the model and its place.
const QString kPrinter = "Zarno_PX-4400_Large_Format_Photo_Printer";
// Blank columns between a label and the box it names, so that the two do not read as one.
constexpr int kLabelGap = 3;

// The bounding box of the pixels of `image` that differ from `background`.
QRect InkOf(const QImage& image, QRgb background) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) != (background | 0xFF000000u)) ink |= QRect(x, y, 1, 1);
  return ink;
}

// How much white a text written on the work list's background puts there, right of `fromX`:
// the sum of its grey levels above the background, which does not depend on where between two
// pixels the text starts. Coloured pixels (the hint's icon) are left out.
double TextCoverage(const QImage& image, int fromX) {
  const int background = qRed(GridBackground(kWorkListMode));
  double coverage = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = std::max(0, fromX); x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) coverage += std::max(0, qRed(pixel) - background);
    }
  }
  return coverage;
}

// The coverage of the text written whole, white on the work list's background.
double WholeTextCoverage(const QString& text) {
  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(2000, 60));
  dc.FillRect({0, 0, 2000, 60}, GridBackground(kWorkListMode));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(qRgb(255, 255, 255));
  QString shown = text;
  RECT rect{0, 0, 2000, 60};
  dc.DrawTextW(shown, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  return TextCoverage(*dc.Surface(), 0);
}

// Every label of the bar shows its text within its rectangle.
void ExpectLabelsShowTheirTextsWhole(const QStatusBar& bar) {
  for (const QLabel* label : bar.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
        << label->text().toStdString();
  }
}

}  // namespace

// No text the program writes is cut, in any language, at the window's default size.
class NoClippedTextTest : public MainFrameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Prepare("clipped");
    SetCurrentResources(ResourceLibrary::Load(GetParam()));
    ASSERT_NE(CurrentResources(), nullptr);
    StartMainWindow([](CKestoApp& app) { app.m_strPrinterName = kPrinter; });
    // The default size: the start fits the window into the test's smaller screen.
    frame_->resize(950, 650);
    ASSERT_EQ(frame_->size(), QSize(950, 650));
  }
};

TEST_P(NoClippedTextTest, TheEmptyWorkListsHintAndTheStatusPanesShowTheirTextsWhole) {
  const QImage* grid = frame_->ThumbView()->BackBufferImage();
  ASSERT_NE(grid, nullptr);
  // The hint is its icon and, 38 pixels right of the icon's left edge, its text. Cut short, the
  // text would end in an ellipsis and cover visibly less.
  const QRect hint = InkOf(*grid, GridBackground(kWorkListMode));
  ASSERT_FALSE(hint.isEmpty());
  EXPECT_NEAR(TextCoverage(*grid, hint.left() + 30) / WholeTextCoverage(LoadResString(5048)), 1.0, 0.002)
      << "the hint is written whole";
  ExpectLabelsShowTheirTextsWhole(*frame_->statusBar());

  // While the thumbnails load, the count pane shows the loading text.
  const QString picture = Picture("p.jpg");
  for (int i = 0; i < 30; ++i) Images().AddWorkImage(picture, 0, 0, 0);
  frame_->EnterWorkListMode(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->PaneText(101) == LoadResString(5064); }, 5000));
  ExpectLabelsShowTheirTextsWhole(*frame_->statusBar());
  FinishLoading();
  ExpectLabelsShowTheirTextsWhole(*frame_->statusBar());
}

TEST_P(NoClippedTextTest, ThePreviewsZoomLabelEndsBeforeItsBoxAndItsPanesShowTheirTextsWhole) {
  LoadWorkList({"p.jpg"});
  Images().SelectByPath(Images().WorkList().Head()->path);
  frame_->UpdateCommandStates(false);
  bool seen = false;
  WindowDriver preview([] { return ActiveModalForm("PreviewWindow"); }, {[&](QWidget& window) {
                         seen = true;
                         auto* combo = window.findChild<QComboBox*>("id_10013");
                         ASSERT_NE(combo, nullptr);
                         QWidget* slot = combo->parentWidget();
                         combo->hide();
                         const QImage label = slot->grab().toImage();
                         combo->show();
                         const QRect ink = InkOf(label, label.pixel(label.width() - 1, label.height() - 1));
                         ASSERT_FALSE(ink.isEmpty());
                         EXPECT_LT(ink.right() + kLabelGap, combo->x()) << "the label runs into the zoom box";
                         for (const QStatusBar* bar : window.findChildren<QStatusBar*>())
                           ExpectLabelsShowTheirTextsWhole(*bar);
                         WindowDriver::TurnDown(window);
                       }});
  QAction* previewItem = frame_->CommandAction(cmd::kPreview);
  ASSERT_TRUE(previewItem && previewItem->isEnabled());
  previewItem->trigger();
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(NineLanguages, NoClippedTextTest, ::testing::ValuesIn(kLanguages));

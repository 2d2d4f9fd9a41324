// The keys other picture viewers take, pressed where the focus is, and the scroll bars of a
// picture larger than the view.
#include "tests/viewer/PreviewFixture.h"

#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// A key pressed as the user presses it: into whatever has the focus in the preview.
void Press(CPreviewDlg& preview, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* focus = preview.focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key, modifiers);
}

// The first and last column of row `y` that show the picture rather than the dark view.
std::pair<int, int> PictureColumns(const CPreviewDlg& preview, const RECT& view, int y) {
  int first = -1, last = -1;
  for (int x = view.left; x < view.right; ++x) {
    if (preview.BackBuffer()->pixel(x, y) == kDark) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

class PreviewKeysTest : public PreviewTest {
 protected:
  // The 200 × 100 quadrant picture, shown 300 × 150 at 100 %, in a window of 800 × 600.
  void ShowQuadrants() {
    LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
    Focus("q.tif");
  }
  static void Open(CPreviewDlg& preview) {
    preview.activateWindow();
    preview.resize(800, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.size() == QSize(800, 600); }, 10000));
    WaitRendered(preview);
  }

  // The picture's columns in the middle row of the view are those of the zoomed rectangle.
  void ExpectPictureSpan(CPreviewDlg& preview, const char* what) {
    preview.repaint();
    const RECT view = View();
    const RECT zoomed = ZoomedRect(preview.DisplayRect(), app_->m_nZoomPercent, view, preview.Pan());
    const RECT shown = Intersect(zoomed, view);
    const auto [first, last] = PictureColumns(preview, view, (shown.top + shown.bottom) / 2);
    EXPECT_EQ(first, shown.left) << what;
    EXPECT_EQ(last, shown.right - 1) << what;
  }
};

TEST_F(PreviewKeysTest, EscapeClosesThePreviewFromTheWindowAndFromTheZoomBox) {
  ShowQuadrants();
  for (const bool inZoomBox : {false, true}) {
    SCOPED_TRACE(inZoomBox ? "zoom box" : "window as opened");
    bool closed = false;
    const int result = WithPreview([&](CPreviewDlg& preview) {
      preview.activateWindow();
      if (inZoomBox) {
        QLineEdit* field = preview.ZoomBar()->Combo()->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, "12");
      }
      Press(preview, Qt::Key_Escape);
      closed = !preview.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, IDCANCEL);
  }
}

TEST_F(PreviewKeysTest, PlusMinusAndControlZeroAndOneZoomAndTheComboShowsIt) {
  ShowQuadrants();
  WithPreview([&](CPreviewDlg& preview) {
    Open(preview);
    int fit = 0;
    ComputeFitZoom(View(), preview.DisplayRect(), fit);
    ASSERT_GT(fit, 200);
    ASSERT_LT(fit, 300);
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int zoom;  // 0: the fit zoom
    } steps[] = {{Qt::Key_Plus, {}, 300},  {Qt::Key_Minus, {}, 200}, {Qt::Key_Minus, {}, 150},
                 {Qt::Key_1, Qt::ControlModifier, 100}, {Qt::Key_Plus, {}, 150}, {Qt::Key_0, Qt::ControlModifier, 0}};
    for (const auto& step : steps) {
      const std::string what = QKeySequence(step.key | step.modifiers).toString().toStdString();
      Press(preview, step.key, step.modifiers);
      const int zoom = step.zoom ? step.zoom : fit;
      EXPECT_EQ(app_->m_bZoomToFit, step.zoom == 0 ? 1 : 0) << what;
      EXPECT_TRUE(QTest::qWaitFor([&] { return preview.ZoomBar()->Combo()->currentText() == QString("%1%").arg(zoom); }))
          << what << " shows " << preview.ZoomBar()->Combo()->currentText().toStdString();
      EXPECT_EQ(app_->m_nZoomPercent, zoom) << what;
      ExpectPictureSpan(preview, what.c_str());
    }
    EXPECT_EQ(preview.RenderCount(), 1);  // zooming only copies from the cache
  });
}

TEST_F(PreviewKeysTest, PageKeysSpaceAndBackspaceStepThroughThePicturesButEditTheZoomBox) {
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  const char* names[] = {"1.tif", "2.tif", "3.tif"};
  QStringList paths;
  for (int i = 0; i < 3; ++i) paths << Tiff(names[i], fixtures::SolidPicture(200, 100, colours[i]));
  LoadPaths(paths);
  Focus("1.tif");
  WithPreview([&](CPreviewDlg& preview) {
    Open(preview);
    const struct {
      Qt::Key key;
      int shown;
    } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_Space, 2},    {Qt::Key_PageDown, 2},  // nothing after the last
                 {Qt::Key_PageUp, 1},   {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}};  // nor before the first
    for (const auto& step : steps) {
      const std::string what = QKeySequence(step.key).toString().toStdString();
      Press(preview, step.key);
      EXPECT_EQ(preview.windowTitle(), names[step.shown]) << what;
      WaitRendered(preview);
      const RECT view = View();
      EXPECT_TRUE(Near(At(preview, (view.left + view.right) / 2, (view.top + view.bottom) / 2), colours[step.shown]))
          << what;
    }
    // In the zoom box's text field the same keys edit the text.
    QLineEdit* field = preview.ZoomBar()->Combo()->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, "150");
    Press(preview, Qt::Key_Backspace);
    Press(preview, Qt::Key_Space);
    EXPECT_EQ(field->text(), "15 ");
    EXPECT_EQ(preview.windowTitle(), names[0]);
  });
}

TEST_F(PreviewKeysTest, ScrollBarsShowWhileThePictureIsLargerAndTheyAndTheArrowsPanIt) {
  ShowQuadrants();
  WithPreview([&](CPreviewDlg& preview) {
    Open(preview);
    QScrollBar* across = preview.ScrollBar(Qt::Horizontal);
    QScrollBar* down = preview.ScrollBar(Qt::Vertical);
    const RECT whole = View();
    EXPECT_TRUE(across->isHidden());  // fitted
    EXPECT_TRUE(down->isHidden());
    Press(preview, Qt::Key_Plus);  // 300 %: 900 × 450, wider than the view only
    EXPECT_FALSE(across->isHidden());
    EXPECT_TRUE(down->isHidden());
    Press(preview, Qt::Key_Plus);  // 400 %: 1200 × 600, larger both ways
    ASSERT_FALSE(across->isHidden());
    ASSERT_FALSE(down->isHidden());
    const RECT view = View();
    EXPECT_EQ(view.bottom, across->geometry().top());
    EXPECT_EQ(view.right, down->geometry().left());
    EXPECT_EQ(view.bottom, whole.bottom - across->height());
    EXPECT_EQ(across->maximum(), 1200 - view.Width());
    EXPECT_EQ(down->maximum(), 600 - view.Height());
    ExpectPictureSpan(preview, "centred");

    // Left to the end: the picture's left edge on the view's, its quadrants split 600 pixels on
    // (blurred a little where the 200 pixels are stretched six times).
    for (int press = 0; press < 50 && across->value() > 0; ++press) Press(preview, Qt::Key_Left);
    ASSERT_EQ(across->value(), 0);
    ExpectPictureSpan(preview, "at the left end");
    const int y = (view.top + view.bottom) / 2 - 20;  // upper quadrants
    EXPECT_TRUE(Near(At(preview, view.left, y), fixtures::QuadrantColour(0)));
    EXPECT_TRUE(Near(At(preview, view.left + 590, y), fixtures::QuadrantColour(0)));
    EXPECT_TRUE(Near(At(preview, view.left + 610, y), fixtures::QuadrantColour(1)));
    // Right to the end: its right edge on the view's.
    for (int press = 0; press < 50 && across->value() < across->maximum(); ++press) Press(preview, Qt::Key_Right);
    ASSERT_EQ(across->value(), across->maximum());
    ExpectPictureSpan(preview, "at the right end");
    EXPECT_TRUE(Near(At(preview, view.right - 1, y), fixtures::QuadrantColour(1)));
    EXPECT_TRUE(Near(At(preview, view.right - 610, y), fixtures::QuadrantColour(0)));

    // Down by one step of the bar; dragging the picture moves the bar with it.
    const POINT before = preview.Pan();
    const int downBefore = down->value();
    Press(preview, Qt::Key_Down);
    EXPECT_GT(down->value(), downBefore);
    EXPECT_EQ(preview.Pan().y, before.y - (down->value() - downBefore));
    const int value = across->value();
    const QPoint from((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    QTest::mousePress(&preview, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(50, 0), preview.mapToGlobal(from + QPoint(50, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, from + QPoint(50, 0));
    EXPECT_EQ(across->value(), value - 50);
    // A click on the bar left of its handle moves the picture a view's width, here to the end.
    QTest::mouseClick(across, Qt::LeftButton, {}, QPoint(across->width() / 6, across->height() / 2));
    EXPECT_EQ(across->value(), std::max(0, value - 50 - across->pageStep()));
    ExpectPictureSpan(preview, "after the bar's click");

    Press(preview, Qt::Key_0, Qt::ControlModifier);  // fitted again: no bars
    EXPECT_TRUE(across->isHidden());
    EXPECT_TRUE(down->isHidden());
    EXPECT_EQ(View(), whole);
    EXPECT_EQ(preview.RenderCount(), 1);
  });
}

}  // namespace

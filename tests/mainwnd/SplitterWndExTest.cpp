/*
 * Drags the bars of real splitters with mouse events and checks where they stop. Make builds a
 * fresh splitter for a case, DragBarTo moves its bar, and FakeFrame plays the main window: it
 * supplies the measures the limits are computed from and records the height reported back. A
 * horizontal splitter stands for the tree column, a vertical one for the grid above the lower
 * pane, each with its own limits and its own lock.
 */
#include "mainwnd/SplitterWndEx.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the main window. The fields are public so that a test can change mode and measures
// between drags. A lowerPaneHeight of -1 means that no height has been reported; tests set it back
// before they check that nothing arrives.
class FakeFrame : public SplitterHost {
 public:
  bool InWorkListMode() const override { return workList; }
  std::optional<RowDragMeasures> DragMeasures() const override { return measures; }
  void LowerPaneHeightChanged(int height) override { lowerPaneHeight = height; }
  void TreeWidthChanged(int) override {}

  bool workList = false;
  // Cell height and launcher button height. Left empty, it says that the frame is not complete
  // yet.
  std::optional<RowDragMeasures> measures = RowDragMeasures{150, 40};
  int lowerPaneHeight = -1;
};

class SplitterTest : public ::testing::Test {
 protected:
  // Replaces any earlier splitter, so a case starts with unlocked bars at a known place. The panes
  // belong to the splitter and go with it.
  void Make(Qt::Orientation orientation, QSize size, QList<int> paneSizes) {
    splitter_ = std::make_unique<CSplitterWndEx>(orientation, &frame_);
    splitter_->addWidget(new QWidget);
    splitter_->addWidget(new QWidget);
    splitter_->resize(size);
    splitter_->show();
    splitter_->setSizes(paneSizes);
  }

  // Qt numbers a handle by the widget that follows it; handle 0, before the first pane, is hidden,
  // so the bar between two panes is handle 1.
  QSplitterHandle* Bar() const { return splitter_->handle(1); }
  int BarPosition() const { return splitter_->orientation() == Qt::Vertical ? Bar()->y() : Bar()->x(); }

  // Drags the bar with the left button from its middle so that its start would land at `to`.
  void DragBarTo(int to) {
    QSplitterHandle* bar = Bar();
    // The bar is held at its middle, and the same offset is added to the target, so `to` names the
    // bar's start and not the pointer's place.
    const QPoint grab(bar->width() / 2, bar->height() / 2);
    const bool rows = splitter_->orientation() == Qt::Vertical;
    const QPoint target = rows ? QPoint(bar->x() + grab.x(), to + grab.y()) : QPoint(to + grab.x(), bar->y() + grab.y());
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    const QPoint local = bar->mapFromParent(target);
    // A move event has no button of its own; the left button is given as held down, which makes it
    // a drag.
    QMouseEvent move(QEvent::MouseMove, local, bar->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    // Mapped anew, because the bar may have moved with the event just sent and its own coordinates
    // with it.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromParent(target));
  }

  // Declared before the splitter, which points to it, and therefore destroyed after it.
  FakeFrame frame_;
  std::unique_ptr<CSplitterWndEx> splitter_;
};

TEST_F(SplitterTest, TreeColumnStaysBetween120PixelsAndRoomForTheRightPart) {
  struct Case {
    int to;
    int expected;
  };
  // A client 1000 pixels wide: the bar goes no further left than 120 and no further right than 500.
  const Case cases[] = {{40, 120}, {120, 120}, {121, 121}, {300, 300}, {499, 499}, {500, 500}, {800, 500}};
  for (const Case& c : cases) {
    // 300 + 689 = 989, which is 1000 less two 2-pixel borders and the 7-pixel bar.
    Make(Qt::Horizontal, QSize(1000, 600), {300, 689});
    DragBarTo(c.to);
    EXPECT_EQ(BarPosition(), c.expected) << "dragged to " << c.to;
  }
}

TEST_F(SplitterTest, GridKeepsOneCellAndLowerPaneOneLauncherButton) {
  // Cell height 150, launcher button 40, client 600 high: rows 400 and 189 inside the 2-pixel
  // borders and beside the 7-pixel bar.
  struct Case {
    int to;
    int expected;
  };
  // 589, or 600 less 4 for the borders and 7 for the bar. The lowest place for the bar is 589 - 40
  // + 1 = 550, the same as rows - 39; the highest is 150 + 6 = 156.
  const int rows = 400 + 189;
  const Case cases[] = {
      {60, 156},                 // the grid keeps a cell and 6 pixels
      {156, 156},
      {300, 300},
      {rows - 39, rows - 39},    // 42 > rows - y + 3 only from here on
      {rows - 38, rows - 39},    // the lower pane keeps a launcher button
      {rows - 5, rows - 39},
  };
  for (const Case& c : cases) {
    Make(Qt::Vertical, QSize(300, 600), {400, 189});
    // The expected positions hold for exactly this sum; other borders or another bar width would
    // shift them.
    ASSERT_EQ(splitter_->sizes()[0] + splitter_->sizes()[1], rows);
    DragBarTo(c.to);
    EXPECT_EQ(BarPosition(), c.expected) << "dragged to " << c.to;
  }
}

TEST_F(SplitterTest, SmallClientLetsTheGridRuleWinOverTheLauncherRule) {
  // The rows come to 250 - 4 - 7 = 239, so the launcher rule asks for 239 - 120 + 1 = 120 at most
  // and the grid rule for 156 at least. Both cannot hold.
  frame_.measures = SplitterHost::RowDragMeasures{150, 120};
  Make(Qt::Vertical, QSize(300, 250), {150, 93});
  DragBarTo(200);
  // rows - 120 + 1 would leave the grid less than a cell.
  EXPECT_EQ(BarPosition(), 156);
}

TEST_F(SplitterTest, ReleasingTheRowBarRemembersTheLowerPaneHeight) {
  Make(Qt::Vertical, QSize(300, 600), {400, 189});
  DragBarTo(300);
  EXPECT_EQ(frame_.lowerPaneHeight, splitter_->sizes()[1]);
  // The bar went up, so the lower pane has grown beyond the 189 it began with.
  EXPECT_GT(frame_.lowerPaneHeight, 189);

  frame_.lowerPaneHeight = -1;
  Make(Qt::Horizontal, QSize(1000, 600), {300, 689});
  DragBarTo(200);
  EXPECT_EQ(frame_.lowerPaneHeight, -1) << "only the grid / lower-pane splitter reports a height";
}

TEST_F(SplitterTest, LockedBarIsNotHitAndDoesNotMove) {
  Make(Qt::Vertical, QSize(300, 600), {400, 189});
  // The handle's geometry is in the splitter's coordinates, the ones HitTest takes.
  const QPoint onBar = Bar()->geometry().center();
  EXPECT_EQ(splitter_->HitTest(onBar), CSplitterWndEx::kBarHit);
  EXPECT_EQ(splitter_->HitTest(QPoint(5, 5)), CSplitterWndEx::kNoHit);

  splitter_->SetColumnLocked(true);
  EXPECT_EQ(splitter_->HitTest(onBar), CSplitterWndEx::kBarHit) << "a two-row splitter follows its row lock";
  splitter_->SetRowLocked(true);
  EXPECT_EQ(splitter_->HitTest(onBar), CSplitterWndEx::kNoHit);
  const int before = BarPosition();
  DragBarTo(300);
  EXPECT_EQ(BarPosition(), before);
  // A drag on a locked bar must not report a height either, even though press and release both
  // reach it.
  EXPECT_EQ(frame_.lowerPaneHeight, -1);

  Make(Qt::Horizontal, QSize(1000, 600), {300, 689});
  splitter_->SetColumnLocked(true);
  EXPECT_EQ(splitter_->HitTest(Bar()->geometry().center()), CSplitterWndEx::kNoHit);
  const int columnBefore = BarPosition();
  DragBarTo(200);
  EXPECT_EQ(BarPosition(), columnBefore);
}

TEST_F(SplitterTest, DraggingIsIgnoredUntilTheFrameIsComplete) {
  // The column is held back too, although its limits come from the width and not from these
  // measures.
  frame_.measures.reset();
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    Make(orientation, QSize(1000, 600), {300, 293});
    const int before = BarPosition();
    DragBarTo(250);
    EXPECT_EQ(BarPosition(), before);
  }
}

TEST_F(SplitterTest, BarSizesFollowTheLocksAndTheMode) {
  using Sizes = CSplitterWndEx::BarSizes;
  struct Case {
    Qt::Orientation orientation;
    bool locked;
    bool workList;
    Sizes expected;
  };
  // The row bar becomes thin when it is locked and the work list is shown; either one alone keeps
  // it at 7 pixels. The column bar is thin when locked, even outside work list mode.
  const Case cases[] = {
      {Qt::Vertical, false, false, {7, 7, 2}}, {Qt::Vertical, true, false, {7, 7, 2}},
      {Qt::Vertical, false, true, {7, 7, 2}},  {Qt::Vertical, true, true, {1, 1, 1}},
      {Qt::Horizontal, false, true, {7, 7, 2}}, {Qt::Horizontal, true, false, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    Make(c.orientation, QSize(1000, 600), {300, 293});
    // Mode and locks are set after Make has shown the splitter, so the sizes checked below come
    // from the resize that follows.
    frame_.workList = c.workList;
    splitter_->SetRowLocked(c.orientation == Qt::Vertical && c.locked);
    splitter_->SetColumnLocked(c.orientation == Qt::Horizontal && c.locked);
    // Every resize applies the sizes.
    splitter_->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(splitter_->CurrentBarSizes(), c.expected) << c.orientation << " " << c.locked << c.workList;
    EXPECT_EQ(splitter_->handleWidth(), c.expected.gap);
    EXPECT_EQ(splitter_->contentsMargins().left(), c.expected.border);
  }
}

}  // namespace

#include "tests/mainwnd/MainFrameFixture.h"

#include "catalogue/ThumbView.h"
#include "tests/mainwnd/ActiveWindow.h"

#include <QKeySequence>

// Pane 102 counts the selection after every change of it, by mouse, menu accelerator or key.
TEST_F(MainFrameTest, EverySelectionKeyUpdatesTheSelectionPane) {
  LoadWorkList({"a.jpg", "b.jpg", "c.jpg"});
  ASSERT_TRUE(ShowActive(*frame_));
  CThumbView* grid = frame_->ThumbView();
  grid->setFocus();
  for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Right, Qt::Key_Left}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    QTest::keyClick(frame_, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(frame_->PaneText(102), CountText(5062, 3));
    QTest::keyClick(grid, key);
    EXPECT_EQ(Images().CountSelected(), 1);
    EXPECT_EQ(frame_->PaneText(102), CountText(5062, 1));
  }
}

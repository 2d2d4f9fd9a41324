#include "tests/support/MainFrameFixture.h"

#include "catalogue/GridColours.h"
#include "catalogue/GridGeometry.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/ToolbarEx.h"

#include <QAction>
#include <QStatusBar>
#include <QToolButton>

namespace {

struct BarItem {
  int commandId;
  const char* name;
  std::function<QWidget*(CMainFrame&)> bar;
};

const BarItem kBarItems[] = {
    {cmd::kToolbar, "toolbar", [](CMainFrame& frame) -> QWidget* { return frame.MainToolbar(); }},
    {cmd::kStatusBar, "status bar", [](CMainFrame& frame) -> QWidget* { return frame.statusBar(); }},
    {cmd::kLowerPane, "launcher bar", [](CMainFrame& frame) -> QWidget* { return frame.LowerPane(); }},
};

bool IsShown(const QWidget& bar) { return bar.isVisible() && bar.height() > 0; }

}  // namespace

// The View menu's items as the user chooses them: each does what it says once, and its check
// mark tells what the window shows, whichever way the command came.
class ViewMenuTest : public MainFrameTest {
 protected:
  QAction* MenuItem(int commandId) {
    QAction* item = frame_->CommandAction(commandId);
    EXPECT_NE(item, nullptr) << commandId;
    return item;
  }
  void Choose(int commandId) {
    QAction* item = MenuItem(commandId);
    ASSERT_TRUE(item && item->isEnabled()) << commandId;
    item->trigger();
  }

  // The width of the first cell as the grid shows it: from the left edge to the background.
  int FirstCellWidthOnScreen() {
    const QImage shown = frame_->ThumbView()->viewport()->grab().toImage();
    const QRgb background = GridBackground(app_->m_nViewMode) | 0xFF000000u;
    for (int x = 0; x < shown.width(); ++x) {
      if ((shown.pixel(x, 5) | 0xFF000000u) == background) return x;
    }
    return shown.width();
  }

  QList<int> CheckedSizes() {
    QList<int> checked;
    for (int id = cmd::kThumbLarge; id <= cmd::kThumbSmall; ++id) {
      if (MenuItem(id)->isChecked()) checked << id - cmd::kThumbLarge;
    }
    return checked;
  }

  void ExpectSizeShown(int size) {
    EXPECT_EQ(FirstCellWidthOnScreen(), GetCellSize(size).cx) << "size " << size;
    EXPECT_EQ(CheckedSizes(), QList<int>{size});
    for (int id = cmd::kThumbLarge; id <= cmd::kThumbSmall; ++id)
      EXPECT_EQ(frame_->MainToolbar()->IsCommandChecked(id), id == cmd::kThumbLarge + size) << id;
  }
};

TEST_F(ViewMenuTest, EachBarItemHidesAndShowsItsBarAndItsMarkFollows) {
  for (const BarItem& item : kBarItems) {
    SCOPED_TRACE(item.name);
    QWidget* bar = item.bar(*frame_);
    ASSERT_TRUE(IsShown(*bar));
    ASSERT_TRUE(MenuItem(item.commandId)->isChecked());
    Choose(item.commandId);
    EXPECT_FALSE(IsShown(*bar));
    EXPECT_FALSE(MenuItem(item.commandId)->isChecked());
    Choose(item.commandId);
    EXPECT_TRUE(IsShown(*bar));
    EXPECT_TRUE(MenuItem(item.commandId)->isChecked());
  }
}

TEST_F(ViewMenuTest, ThumbnailSizesFromTheMenuAndTheToolbarAgree) {
  LoadWorkList({"a.jpg"});
  ExpectSizeShown(0);
  for (int size : {2, 1, 0}) {
    Choose(cmd::kThumbLarge + size);
    EXPECT_TRUE(frame_->IsLoading()) << "the thumbnails are made again at size " << size;
    FinishLoading();
    ExpectSizeShown(size);
  }
  // The toolbar's buttons pick up from where the menu left, and the menu shows their choice.
  for (int size : {1, 2}) {
    QTest::mouseClick(frame_->MainToolbar()->ButtonFor(cmd::kThumbLarge + size), Qt::LeftButton);
    FinishLoading();
    ExpectSizeShown(size);
  }
  // The size already shown, chosen again, changes nothing and loads nothing.
  Choose(cmd::kThumbSmall);
  EXPECT_FALSE(frame_->IsLoading());
  ExpectSizeShown(2);
}

/*
 * Drives the grid's right-click menus with mouse events and holds what they show against the main
 * window's own actions. A NextMenu with a callback has to exist before the right click, because
 * the callback looks at the menu while it is open and may choose from it; menu.shown afterwards
 * tells that one menu came up. Choices made there change the view mode, a picture's turns or the
 * cell size, and the tests read those results back from the application and its items once the
 * menu is gone.
 */
#include "tests/support/MainFrameFixture.h"

#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "tests/mainwnd/OpenMenus.h"

#include <QScrollBar>

namespace {

// The grid's item menu commands that the main menu offers too.
const int kItemMenuCommands[] = {cmd::kPreview, cmd::kImageInfo, cmd::kTurnBack, cmd::kTurnOn, cmd::kCorrect,
                                 cmd::kRevert,  cmd::kPrint,     cmd::kConvert,  cmd::kRemove};
// Used for the menu over empty grid space. The last test singles out 10023, disabled while the
// list is empty, and 10024, which leaves cells 102 wide.
const int kSpaceMenuCommands[] = {10022, 10023, 10024, 10025, 10026, 10027, 10028};

}  // namespace

// The grid's context menus offer a command exactly when the main menu does and show the same
// check marks; what they offer works.
class GridContextMenuTest : public MainFrameTest {
 protected:
  // Cell rectangles are in the coordinates of the whole scrolled content, mouse events in those of
  // the viewport. A cell with top 300 and height 100 has its centre at 349; scrolled down by 250,
  // it is clicked at 99. Nothing is scrolled here, so the cell must already be in view.
  QPoint CentreOf(const CThumbItem& item) const {
    const CThumbView* view = frame_->ThumbView();
    const QRect cell(item.cellRect.left, item.cellRect.top, item.cellRect.Width(), item.cellRect.Height());
    return cell.center() - QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  }

  void RightClick(const QPoint& at) {
    QWidget* grid = frame_->ThumbView()->viewport();
    QTest::mousePress(grid, Qt::RightButton, {}, at);
    QTest::mouseRelease(grid, Qt::RightButton, {}, at);
  }

  // Every command of the menu is in the given list and is offered and checked as in the main menu.
  void ExpectSameStatesAsMainMenu(QMenu& menu, const QList<int>& commands) {
    // Agreement with the main menu would also hold if both were wrong, so the tests pin the
    // important states by value as well. The asserts leave just this helper, and the caller's
    // callback goes on.
    for (int commandId : commands) {
      SCOPED_TRACE(commandId);
      const QAction* item = MenuItemFor(menu, commandId);
      const QAction* mainItem = frame_->CommandAction(commandId);
      ASSERT_NE(item, nullptr);
      ASSERT_NE(mainItem, nullptr);
      EXPECT_EQ(item->isEnabled(), mainItem->isEnabled());
      EXPECT_EQ(item->isChecked(), mainItem->isChecked());
    }
  }

  // Hands the pictures straight to the frame instead of clicking in the tree. Loading is waited
  // for after both steps, so the items can be looked up and clicked on return.
  void EnterFolderModeWith(const QStringList& names) {
    QAction* folders = frame_->CommandAction(cmd::kFolderMode);
    ASSERT_NE(folders, nullptr);
    folders->trigger();
    FinishLoading();
    QStringList paths;
    for (const QString& name : names) paths << Picture(name);
    frame_->OnFolderSelected(paths);
    FinishLoading();
  }
};

TEST_F(GridContextMenuTest, InFolderModeTheItemMenuOffersOnlyWhatFoldersAllowAndAddsToTheWorkList) {
  EnterFolderModeWith({"a.jpg", "b.jpg"});
  NextMenu menu([&](QMenu& shown) {
    ExpectSameStatesAsMainMenu(shown, QList<int>(std::begin(kItemMenuCommands), std::end(kItemMenuCommands)));
    for (int commandId : {cmd::kPreview, cmd::kTurnBack, cmd::kTurnOn, cmd::kCorrect, cmd::kRevert, cmd::kPrint,
                          cmd::kConvert, cmd::kRemove})
      EXPECT_FALSE(MenuItemFor(shown, commandId)->isEnabled()) << commandId;
    EXPECT_TRUE(MenuItemFor(shown, cmd::kImageInfo)->isEnabled());
    // This command is not in kItemMenuCommands, so the comparison above has not covered it.
    QAction* add = MenuItemFor(shown, cmd::kTakerAddToWorkList);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    ChooseInOpenMenu(shown, add);
  });
  // The test selects nothing beforehand: the right click itself has to make b.jpg the command's
  // target, which is why the work list ends up with b.jpg and without a.jpg.
  RightClick(CentreOf(*Item("b.jpg")));
  EXPECT_EQ(menu.shown, 1);
  FinishLoading();
  EXPECT_EQ(app_->m_nViewMode, kWorkListMode);
  EXPECT_EQ(WorkNames(), QStringList{"b.jpg"});
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 1));
}

TEST_F(GridContextMenuTest, InTheWorkListTheItemMenuFollowsTheSelectionAsTheMainMenuDoes) {
  LoadWorkList({"a.jpg", "b.jpg"});
  // Makes a new NextMenu for the opening, so the count of 1 holds per right click. `check` runs
  // last because it may choose an item.
  const auto expectMenu = [&](const std::function<void(QMenu&)> check) {
    NextMenu menu([&](QMenu& shown) {
      ExpectSameStatesAsMainMenu(shown, QList<int>(std::begin(kItemMenuCommands), std::end(kItemMenuCommands)));
      EXPECT_FALSE(MenuItemFor(shown, cmd::kTakerAddToWorkList)->isEnabled());
      check(shown);
    });
    RightClick(CentreOf(*Item("a.jpg")));
    EXPECT_EQ(menu.shown, 1);
  };
  // An unedited picture has nothing to revert; the turn chosen here gives it something.
  expectMenu([&](QMenu& shown) {
    EXPECT_FALSE(MenuItemFor(shown, cmd::kRevert)->isEnabled());
    ChooseInOpenMenu(shown, MenuItemFor(shown, cmd::kTurnOn));
  });
  // The turn reaches the clicked picture alone, and gives the second opening below something to
  // revert.
  EXPECT_EQ(Item("a.jpg")->quarterTurns, 1);
  EXPECT_EQ(Item("b.jpg")->quarterTurns, 0);
  expectMenu([&](QMenu& shown) { EXPECT_TRUE(MenuItemFor(shown, cmd::kRevert)->isEnabled()); });
}

TEST_F(GridContextMenuTest, TheSpaceMenuShowsTheMainMenusMarksAndOffersSizesOnlyForPictures) {
  const auto openOverSpace = [&](const std::function<void(QMenu&)> check) {
    NextMenu menu([&](QMenu& shown) {
      ExpectSameStatesAsMainMenu(shown, QList<int>(std::begin(kSpaceMenuCommands), std::end(kSpaceMenuCommands)));
      check(shown);
    });
    // Ten pixels in from the bottom right corner, a spot that the one picture loaded at most
    // leaves free.
    RightClick({frame_->ThumbView()->viewport()->width() - 10, frame_->ThumbView()->viewport()->height() - 10});
    EXPECT_EQ(menu.shown, 1);
  };
  // Has to come before LoadWorkList, while there is no picture whose size could be changed.
  openOverSpace([](QMenu& shown) { EXPECT_FALSE(MenuItemFor(shown, 10023)->isEnabled()); });
  LoadWorkList({"a.jpg"});
  openOverSpace([](QMenu& shown) { ChooseInOpenMenu(shown, MenuItemFor(shown, 10024)); });
  // The new cell width is read after loading has ended, not straight after the choice.
  FinishLoading();
  EXPECT_TRUE(frame_->CommandAction(10024)->isChecked());
  EXPECT_EQ(Item("a.jpg")->cellRect.Width(), 102);
  openOverSpace([](QMenu& shown) { EXPECT_TRUE(MenuItemFor(shown, 10024)->isChecked()); });
}

/*
 * Sends mouse, key, wheel and menu input to a shown thumbnail view and checks the selection,
 * focus, signals, scroll position and drawn pixels that follow. The view reads the mode, settings
 * and loading flag through pointers to fixture members, so tests change these while it is shown,
 * and call RedrawAll() after a change of mode. Menus block the click that opens them, so what is
 * to be done with one is queued beforehand. Several tests compare the buffer left by a partial
 * redraw with that of a full one.
 */
#include "catalogue/GridDragToken.h"
#include "catalogue/InputCodes.h"
#include "tests/catalogue/ThumbViewFixture.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <functional>

namespace {

// The position is in viewport coordinates, which is what CellCentre() returns after taking off the
// scroll offsets.
void Click(CThumbView& view, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(view.viewport(), button, modifiers, at);
}

// Hands the next context menu, once shown, to `inspect`, then clicks the item of command
// `choose`, or closes the menu when `choose` is 0.
void OnNextMenu(std::function<void(QMenu&)> inspect, int choose = 0) {
  // Has to be queued before the click that opens the menu, as that click returns only once the
  // menu is closed. Both arguments are captured by value because OnNextMenu() has returned by the
  // time this runs.
  QTimer::singleShot(0, [inspect, choose] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failure here leaves the lambda but not the test, so callers also set a flag in `inspect`
    // to show that it ran.
    ASSERT_NE(menu, nullptr);
    inspect(*menu);
    for (QAction* action : menu->actions()) {
      // The test for 0 keeps entries without a command, whose data also converts to 0, from being
      // taken as the choice.
      if (choose != 0 && action->data().toInt() == choose) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
    }
    // Reached when nothing was chosen or the command was not found; an open menu would keep the
    // test waiting.
    menu->close();
  });
}

// Looks at the top level only, not inside submenus, and gives null when the command is absent.
QAction* ActionOf(QMenu& menu, int command) {
  for (QAction* action : menu.actions())
    if (action->data().toInt() == command) return action;
  return nullptr;
}

}  // namespace

QStringList SelectedIn(const CThumbChain& chain) {
  QStringList names;
  // Names come in the order of the list, not in the order in which the items were selected.
  for (const CThumbItem* item = chain.Head(); item; item = item->next)
    if (item->selected == 1) names << item->fileName;
  return names;
}

TEST_F(ThumbViewTest, ClickingEmptySpaceClearsTheSelectionAndReportsNoneSelected) {
  viewMode_ = kWorkListMode;
  AddNumbered(2);
  document_->m_images.SelectAll(1);
  ShowView(600, 400);
  QSignalSpy status(view_.get(), &CThumbView::SelectionTextChanged);
  // Two items leave the third column of the row empty, and x 450 falls there.
  Click(*view_, {450, 100});
  EXPECT_TRUE(SelectedIn(document_->m_images.WorkList()).isEmpty());
  ASSERT_EQ(status.count(), 1);
  EXPECT_EQ(status.last().at(0).toString(), "Selected: 0");
  EXPECT_EQ(Pixel(3, 100), qRgb(88, 88, 88));  // redrawn unselected
}

TEST_F(ThumbViewTest, CtrlClickOnTheOnlySelectedItemLeavesNoSelectionAndNoFocus) {
  AddNumbered(3);
  ShowView(600, 400);
  Click(*view_, CellCentre(*Item("2.jpg")));
  ASSERT_EQ(SelectedIn(document_->m_images.FolderList()), QStringList{"2.jpg"});
  Click(*view_, CellCentre(*Item("2.jpg")), Qt::ControlModifier);
  EXPECT_TRUE(SelectedIn(document_->m_images.FolderList()).isEmpty());
  EXPECT_EQ(document_->m_images.FocusedItem(), nullptr);
  // An unselected cell is white here in the folder view, but grey 88 in the work list.
  EXPECT_EQ(Pixel(183, 100), qRgb(255, 255, 255));
}

// A cell's last column and row of pixels are its own; the next pixel is the next cell's.
TEST_F(ThumbViewTest, AClickOnACellsLastPixelSelectsItAndOneFurtherTheNextCell) {
  AddNumbered(3);
  ShowView(600, 400);
  const RECT first = Item("1.jpg")->cellRect;
  // Right and bottom lie one past the cell's last pixel. The two cells share this edge value, so a
  // hit test that counted it as inside would find both.
  ASSERT_EQ(Item("2.jpg")->cellRect.left, first.right);
  const struct {
    QPoint at;
    QString selected;
  } cases[] = {
      {{first.right - 1, first.top + 100}, "1.jpg"},
      {{first.right, first.top + 100}, "2.jpg"},
      {{first.left + 50, first.bottom - 1}, "1.jpg"},
  };
  for (const auto& c : cases) {
    Click(*view_, c.at);
    EXPECT_EQ(SelectedIn(document_->m_images.FolderList()), QStringList{c.selected}) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(ThumbViewTest, ShiftClicksSelectRangesFromTheAnchorTakenFromTheFocus) {
  AddNumbered(8);
  // Three rows of 265 pixels need 795, so at 900 high the cells clicked below are in view without
  // scrolling.
  ShowView(600, 900);
  Click(*view_, CellCentre(*Item("7.jpg")));
  Click(*view_, CellCentre(*Item("2.jpg")), Qt::ShiftModifier);
  EXPECT_EQ(SelectedIn(document_->m_images.FolderList()),
            (QStringList{"2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg"}));
  // The anchor is still 7.jpg, not the 2.jpg clicked last, and the new range replaces the old one:
  // 2 to 4 are dropped.
  Click(*view_, CellCentre(*Item("5.jpg")), Qt::ShiftModifier);
  EXPECT_EQ(SelectedIn(document_->m_images.FolderList()), (QStringList{"5.jpg", "6.jpg", "7.jpg"}));
  EXPECT_EQ(document_->m_images.FocusedItem(), Item("5.jpg"));
}

// Eight items in three columns: rows 1-3, 4-6, 7-8.
TEST_F(ThumbViewTest, ArrowKeysMoveTheSelectionByCellsAndRows) {
  struct Case {
    const char* focused;  // "" for none
    Qt::Key key;
    const char* selected;
  };
  const Case cases[] = {
      {"4.jpg", Qt::Key_Down, "7.jpg"},  // second-to-last row: three places on
      {"5.jpg", Qt::Key_Down, "8.jpg"},
      {"7.jpg", Qt::Key_Down, "7.jpg"},  // last row: nothing happens
      {"6.jpg", Qt::Key_Down, "6.jpg"},  // no item three places on
      {"", Qt::Key_Down, "4.jpg"},
      {"", Qt::Key_Right, "2.jpg"},
      {"3.jpg", Qt::Key_Right, "4.jpg"},
      {"4.jpg", Qt::Key_Up, "1.jpg"},
      {"2.jpg", Qt::Key_Up, "2.jpg"},
      {"5.jpg", Qt::Key_Left, "4.jpg"},
      {"5.jpg", Qt::Key_Home, "1.jpg"},
      {"5.jpg", Qt::Key_End, "8.jpg"},
  };
  AddNumbered(8);
  ShowView(600, 900);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focused << " key " << c.key);
    // Clears the focus along with the selection, so no case starts from the one before. With no
    // focus the keys count from the first item: Down gives 1 + 3 = 4, Right gives 2.
    document_->m_images.SelectAll(0);
    if (*c.focused) document_->m_images.SelectByPath(Item(c.focused)->path);
    QTest::keyClick(view_.get(), c.key);
    EXPECT_EQ(SelectedIn(document_->m_images.FolderList()), QStringList{c.selected});
    const CThumbItem* focused = document_->m_images.FocusedItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->fileName, c.selected);
  }
}

TEST_F(ThumbViewTest, AKeyMovingOutOfSightScrollsTheCellIntoView) {
  AddNumbered(12);
  ShowView(600, 400);
  document_->m_images.SelectByPath(Item("4.jpg")->path);
  QTest::keyClick(view_.get(), Qt::Key_Down);  // to 7.jpg, row 3: 530 … 795
  // The view scrolls just far enough for the cell's bottom edge to meet the bottom of the
  // viewport; a viewport 400 high would give 795 - 400 = 395.
  EXPECT_EQ(view_->verticalScrollBar()->value(), 795 - view_->viewport()->height());
  ExpectSameAsFullRedraw();
}

TEST_F(ThumbViewTest, InputIsIgnoredWhileThumbnailsLoad) {
  AddNumbered(3);
  ShowView(600, 400);
  loading_ = 1;
  Click(*view_, CellCentre(*Item("1.jpg")));
  QTest::keyClick(view_.get(), Qt::Key_Right);
  EXPECT_TRUE(SelectedIn(document_->m_images.FolderList()).isEmpty());
  loading_ = 0;
  // The same click now works, which shows that it was the loading flag, not the position, that
  // stopped the first one.
  Click(*view_, CellCentre(*Item("1.jpg")));
  EXPECT_EQ(SelectedIn(document_->m_images.FolderList()), QStringList{"1.jpg"});
}

TEST_F(ThumbViewTest, EnterAndDoubleClickOpenThePreviewInTheWorkListOnly) {
  // Fills the folder list, and the second call fills the work list. Both then hold a 1.jpg and a
  // 2.jpg, and Item() finds the one of the current mode.
  AddNumbered(2);
  viewMode_ = kWorkListMode;
  AddNumbered(2);
  ShowView(600, 400);
  QSignalSpy preview(view_.get(), &CThumbView::PreviewRequested);
  document_->m_images.SelectByPath(Item("2.jpg")->path);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(preview.count(), 1);
  EXPECT_EQ(preview.last().at(0).value<CThumbItem*>(), Item("2.jpg"));
  QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(*Item("1.jpg")));
  ASSERT_EQ(preview.count(), 2);
  EXPECT_EQ(preview.last().at(0).value<CThumbItem*>(), Item("1.jpg"));
  viewMode_ = kFolderMode;
  // The view is not told that the mode changed, so it has to redraw before its cells are those of
  // the folder list.
  view_->RedrawAll();
  document_->m_images.SelectByPath(Item("2.jpg")->path);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(*Item("1.jpg")));
  EXPECT_EQ(preview.count(), 2);
}

// The scroll moves the buffer's pixels and draws only the uncovered strip; the result must be
// the picture a full redraw makes.
TEST_F(ThumbViewTest, OneWheelNotchScrolls120PixelsAndDrawsWhatAFullRedrawDraws) {
  // 25 items in three columns make nine rows, far more than the view shows, so the scroll has
  // room. The picture is fifth, in the second row (265 to 530), so the first notch uncovers part
  // of its cell.
  ShowWorkListWithPicture(4, 20, 400);
  for (int delta : {-120, -120, 120}) {
    SCOPED_TRACE(delta);
    const int before = view_->verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(100, 100), view_->viewport()->mapToGlobal(QPointF(100, 100)), {}, {0, delta},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &wheel);
    // A negative delta scrolls down: the three notches go 0, 120, 240 and back to 120.
    EXPECT_EQ(view_->verticalScrollBar()->value(), before - delta);
    ExpectSameAsFullRedraw();
  }
}

TEST_F(ThumbViewTest, ContextMenuOverEmptySpaceChecksSizeAndSortAndResetsUnknownValues) {
  AddNumbered(1);
  ShowView(600, 400);
  QSignalSpy commands(view_.get(), &CThumbView::CommandChosen);
  // No menu entry stands for size 7. Opening the menu has to put the setting back to 0, whose
  // entry 10022 is then the checked one.
  settings_.thumbnailSize = 7;
  settings_.sortOrder = 2;
  bool shown = false;
  OnNextMenu(
      [&](QMenu& menu) {
        shown = true;
        ASSERT_NE(ActionOf(menu, 10022), nullptr);
        EXPECT_TRUE(ActionOf(menu, 10022)->isChecked());
        EXPECT_FALSE(ActionOf(menu, 10023)->isChecked());
        EXPECT_TRUE(ActionOf(menu, 10027)->isChecked());
        EXPECT_FALSE(ActionOf(menu, 10025)->isChecked());
      },
      10026);
  Click(*view_, {450, 100}, {}, Qt::RightButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(settings_.thumbnailSize, 0);
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.last().at(0).toInt(), 10026);
}

TEST_F(ThumbViewTest, ItemContextMenuEndsWithTheLauncherCascadeGreyedUnlessTheLauncherOffersPrograms) {
  AddNumbered(2);
  viewMode_ = kWorkListMode;
  AddNumbered(2);
  ShowView(600, 400);
  // Opens the menu on 2.jpg and closes it without a choice. The right click also selects the item,
  // which is checked at the end.
  const auto cascadeEnabled = [&](bool expected) {
    bool shown = false;
    OnNextMenu([&](QMenu& menu) {
      shown = true;
      ASSERT_NE(ActionOf(menu, 10016), nullptr);
      const QAction* last = menu.actions().last();
      EXPECT_EQ(last->text(), "Open with");
      ASSERT_NE(last->menu(), nullptr);
      EXPECT_EQ(last->isEnabled(), expected);
    });
    Click(*view_, CellCentre(*Item("2.jpg")), {}, Qt::RightButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(SelectedIn(document_->m_images.CurrentChain()), QStringList{"2.jpg"});
  };
  cascadeEnabled(false);  // no launcher
  // Returning true tells the view that there are programs to offer, which enables the cascade.
  view_->SetLauncherMenuFiller([](QMenu& cascade) {
    cascade.addAction("Quorvin")->setData(14000);
    return true;
  });
  cascadeEnabled(true);
  viewMode_ = kFolderMode;
  view_->RedrawAll();
  // The filler is still set, but in the folder view the cascade stays grey.
  cascadeEnabled(false);
}

TEST_F(ThumbViewTest, TheGridTakesTypingAwayFromInputMethodsWhileItHasTheFocus) {
  AddNumbered(1);
  ShowView(600, 400);
  view_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get()));
  // The focus has to be lost first, or setFocus() would change nothing and send no focus event.
  view_->clearFocus();
  // Switched on by hand, so that finding it off below can only come from gaining the focus.
  view_->setAttribute(Qt::WA_InputMethodEnabled, true);
  view_->setFocus();
  ASSERT_TRUE(view_->hasFocus());
  EXPECT_FALSE(view_->testAttribute(Qt::WA_InputMethodEnabled));
  view_->clearFocus();
  ASSERT_FALSE(view_->hasFocus());
  EXPECT_TRUE(view_->testAttribute(Qt::WA_InputMethodEnabled));
}

// Clicks redraw the cells around their thumbnails; the result is the picture a full redraw of
// the new selection makes.
TEST_F(ThumbViewTest, ClicksLeaveTheBufferAFullRedrawWouldDraw) {
  ShowWorkListWithPicture(2, 4, 900);
  const struct {
    const char* item;
    Qt::KeyboardModifiers modifiers;
  } clicks[] = {{"p.jpg", {}}, {"1.jpg", Qt::ControlModifier}, {"4.jpg", Qt::ShiftModifier}, {"2.jpg", {}}};
  // The clicks build on one another: Ctrl adds to the selection, Shift extends it and the last
  // plain click drops it, so cells both gain and lose their selected look.
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.item);
    Click(*view_, CellCentre(*Item(click.item)), click.modifiers);
    ExpectSameAsFullRedraw();
  }
}

// Moving the pointer with the button held on a thumbnail drags its file and the grid's token, to
// be copied or linked: never moved, so no target deletes the picture.
TEST_F(ThumbViewTest, DraggingAThumbnailOffersItsFileAndTheGridTokenForACopy) {
  AddNumbered(2);
  ShowView(600, 400);
  const QPoint from = CellCentre(*Item("1.jpg"));
  QTest::mousePress(view_->viewport(), Qt::LeftButton, {}, from);
  const QPointF to(from + QPoint(30, 0));
  // Built by hand because a drag needs the left button reported as held during the move. The move
  // of 30 pixels is longer than Qt's default start distance for drags.
  QMouseEvent move(QEvent::MouseMove, to, view_->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(view_->viewport(), &move);
  // The finished drag waits for the event loop to delete it.
  const auto* drag = view_->findChild<QDrag*>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(IsGridDragToken(drag->mimeData()));
  EXPECT_EQ(drag->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(Item("1.jpg")->path)});
  EXPECT_EQ(drag->supportedActions(), Qt::CopyAction | Qt::LinkAction);
  EXPECT_EQ(drag->defaultAction(), Qt::CopyAction);
  QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, to.toPoint());
  EXPECT_EQ(SelectedIn(document_->m_images.FolderList()), QStringList{"1.jpg"});
}

/*
 * Drives the main window through its commands, closing, session end, activation and resizing, and
 * checks what becomes of the images, menu items, status panes and questions. A typical test loads
 * pictures into the work list, selects some by name, chooses a command and reads the result from
 * the items or the frame. The presenter answers with whatever value was set last, so the answer
 * has to be in place before the step that asks. It also collects the question texts over the whole
 * test, so later counts include earlier questions.
 */
#include "tests/support/MainFrameFixture.h"

#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "platform/shell/UserFolders.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QCloseEvent>

TEST_F(MainFrameTest, RefusesToShrinkBelowItsMinimumSize) {
  frame_->resize(300, 200);
  // Gives the window system time to deliver the resize; both limits, 700 and 500, lie above the
  // 300 by 200 asked for.
  QTest::qWait(50);
  EXPECT_GE(frame_->width(), 700);
  EXPECT_GE(frame_->height(), 500);
}

TEST_F(MainFrameTest, ClosingWithATurnedImageAsksOnceAndNoKeepsTheWindow) {
  LoadWorkList({"p.jpg"});
  Select({"p.jpg"});
  Choose(cmd::kTurnOn);
  // Makes sure the turn is recorded as pending, because without it the close below would have
  // nothing to ask about.
  ASSERT_EQ(Images().WorkList().Head()->pendingEdits, kEditTurned);

  presenter_.answer = IDNO;
  // QWidget::close() returns false when the close event is refused, so the result and the
  // visibility both show that No was obeyed.
  EXPECT_FALSE(frame_->close());
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_EQ(presenter_.texts, QStringList{LoadResString(5191)});

  presenter_.answer = IDYES;
  EXPECT_TRUE(frame_->close());
  // The list went from one text to two, so the second attempt asked exactly one question more; an
  // earlier No does not silence it.
  EXPECT_EQ(presenter_.texts.size(), 2);
}

// At logout the session manager may let the program ask about the turned picture: No keeps the
// session going, Yes lets it end, and the close that follows asks nothing more. Without leave to
// ask, nothing is asked.
class EndOfSessionTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    LoadWorkList({"p.jpg"});
    Select({"p.jpg"});
    QAction* const turnItem = frame_->CommandAction(cmd::kTurnOn);  // the menu's own item
    ASSERT_NE(turnItem, nullptr);
    turnItem->trigger();
    // A fatal failure in SetUp keeps gtest from running the test body, so these tests start only
    // with one turn really pending.
    ASSERT_EQ(Item("p.jpg")->quarterTurns, 1);
  }
};

TEST_F(EndOfSessionTest, AsksOnceAndTheCloseAfterItAsksNothing) {
  presenter_.answer = IDNO;
  EXPECT_FALSE(frame_->ConfirmEndOfSession(true));
  presenter_.answer = IDYES;
  EXPECT_TRUE(frame_->ConfirmEndOfSession(true));
  // Three calls but two questions: the No leaves the matter open, the Yes settles it, and this
  // third call passes without asking. The close at the end relies on the same Yes.
  EXPECT_TRUE(frame_->ConfirmEndOfSession(true));
  EXPECT_EQ(presenter_.texts, QStringList(2, LoadResString(5191)));
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(presenter_.texts.size(), 2);
}

TEST_F(EndOfSessionTest, WithoutLeaveToAskAsksNothing) {
  // No is set on purpose: if the question were put, the calls below would return false, so a true
  // result shows that nothing was asked.
  presenter_.answer = IDNO;
  EXPECT_TRUE(frame_->ConfirmEndOfSession(false));
  EXPECT_TRUE(frame_->close());
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(MainFrameTest, ClosingWithoutPendingEditsAsksNothing) {
  LoadWorkList({"p.jpg"});
  EXPECT_TRUE(frame_->close());
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(MainFrameTest, TurnsCorrectionAndRevertChangeTheSelectedImagesOnly) {
  LoadWorkList({"a.jpg", "b.jpg"});
  Select({"a.jpg"});
  // Finds a.jpg without relying on the order of the list; of two items, it is either the head or
  // the one after it.
  CThumbItem* a = Images().WorkList().Head()->fileName == "a.jpg" ? Images().WorkList().Head()
                                                                   : Images().WorkList().Head()->next;
  // The count runs 1, 2, 3 and back to 0. The turned flags stay set all the same, so a set flag
  // does not mean that quarterTurns differs from 0.
  for (int turn = 0; turn < 4; ++turn) Choose(cmd::kTurnOn);
  EXPECT_EQ(a->quarterTurns, 0);
  EXPECT_EQ(a->appliedEdits, kEditTurned);
  EXPECT_EQ(a->pendingEdits, kEditTurned);
  EXPECT_EQ(QuadrantsOnScreen(*a), fixtures::kUpright);
  Choose(cmd::kTurnBack);
  // One step back from 0 wraps to 3, not to -1, and the picture looks as after three turns
  // forward.
  EXPECT_EQ(a->quarterTurns, 3);
  EXPECT_EQ(QuadrantsOnScreen(*a), fixtures::kTurnedThrice);
  EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kCorrect));
  Choose(cmd::kCorrect);
  // The flags are bits that add up: correcting sets its own bit and keeps the turned one.
  EXPECT_EQ(a->appliedEdits, kEditTurned | kEditCorrected);
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kCorrect));  // offered only while an image lacks it
  // Revert clears the turn, the applied flags and the pending flags together, after which the
  // command has nothing left to undo and is disabled.
  Choose(cmd::kRevert);
  EXPECT_EQ(a->quarterTurns, 0);
  EXPECT_EQ(QuadrantsOnScreen(*a), fixtures::kUpright);
  EXPECT_EQ(a->appliedEdits, 0);
  EXPECT_EQ(a->pendingEdits, 0);
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kRevert));
  for (CThumbItem* item : Images().WorkList().Visible()) {
    if (item != a) {
      // The three fields joined by OR give 0 only if each of them is 0, so one check covers them
      // all.
      EXPECT_EQ(item->appliedEdits | item->quarterTurns | item->pendingEdits, 0);
    }
  }
}

TEST_F(MainFrameTest, SelectionCommandsSelectTheCurrentListAndShowTheCount) {
  LoadWorkList({"a.jpg", "b.jpg", "c.jpg"});
  Choose(cmd::kSelectAll);
  EXPECT_EQ(Images().CountSelected(), 3);
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 3));
  Choose(cmd::kSelectNone);
  EXPECT_EQ(Images().CountSelected(), 0);
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
  // With the selection already empty the command is not offered.
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kSelectNone));

  // The menu's accelerator reaches the same command.
  frame_->activateWindow();
  // Qt runs a shortcut only in the active window, so the key press has to wait for activation. The
  // selection was emptied above, so a count of 3 can come only from the key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_->ThumbView(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Images().CountSelected(), 3);
}

TEST_F(MainFrameTest, MenuHoldsTheCommandsWithTheirChecksAndTheLauncherCascadeLast) {
  for (int id : {10003, 10004, 10005, 10006, 10015, 10016, 10017, 10018, 10019, 10020, 10021, 10022, 10023, 10024,
                 10025, 10026, 10027, 10028, 10029, 10030, 10032, 10033, 10034, 10035, 10041, 10045, 10046, 10047,
                 0xE800, 0xE801, 57664})
    EXPECT_NE(frame_->CommandAction(id), nullptr) << id;
  EXPECT_TRUE(frame_->CommandAction(cmd::kLowerPane)->isChecked());
  EXPECT_TRUE(frame_->CommandAction(cmd::kThumbLarge)->isChecked());
  EXPECT_TRUE(frame_->CommandAction(cmd::kSortByName)->isChecked());
  // The menu is reached through the action's parent, so the command's action must be owned by the
  // menu that shows it.
  auto* posterMenu = qobject_cast<QMenu*>(frame_->CommandAction(cmd::kPosterApp)->parent());
  ASSERT_NE(posterMenu, nullptr);
  QAction* last = posterMenu->actions().last();
  ASSERT_NE(last->menu(), nullptr);
  EXPECT_EQ(last->text(), LoadResString(5175));
  EXPECT_FALSE(last->isEnabled());  // no launcher entries

  // The sort commands exclude each other: choosing the date stores 3 as the sort order and takes
  // the check from the name.
  Choose(cmd::kSortByDate);
  EXPECT_EQ(app_->m_settings.sortOrder, 3);
  EXPECT_TRUE(frame_->CommandAction(cmd::kSortByDate)->isChecked());
  EXPECT_FALSE(frame_->CommandAction(cmd::kSortByName)->isChecked());
}

TEST_F(MainFrameTest, FileTypeFilterDropsHiddenItemsFromTheSelectionAndMovesTheFocus) {
  LoadWorkList({"a.jpg"});
  // Both items start selected, with the focus on b.kd2, the one the JPEG filter is to hide.
  // Afterwards a.jpg must hold the selection and the focus, and b.kd2 neither.
  Images().AddWorkImage(folder_ + "/b.kd2", 0, 0, 0);
  for (CThumbItem* item = Images().WorkList().Head(); item; item = item->next) {
    item->selected = 1;
    item->focused = item->fileName == "b.kd2";
  }
  frame_->ApplyFileTypeFilter(kTypeJpeg);
  // Follows the next links rather than Visible(), so that the item hidden by the filter is
  // examined too.
  for (CThumbItem* item = Images().WorkList().Head(); item; item = item->next) {
    const bool jpeg = item->fileName == "a.jpg";
    EXPECT_EQ(item->selected, jpeg ? 1 : 0) << item->fileName.toStdString();
    EXPECT_EQ(item->focused, jpeg ? 1 : 0) << item->fileName.toStdString();
  }
}

TEST_F(MainFrameTest, ActivationWithTheTreesFolderGoneStartsTheTreeAgainAtDocuments) {
  QSignalSpy rebuild(frame_, &CMainFrame::TreeRebuildRequested);
  bool exists = true;
  // The check reads the local variable by reference, so the test can make the folder vanish
  // between two activations without touching the disk.
  frame_->SetSelectedFolderCheck([&] { return exists; });
  app_->m_strCurrentFolder = folder_ + "/gone";
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  // Sending the event directly runs the handler before sendEvent returns, so the signal count can
  // be read at once. The event lives on the stack and can be sent again, as sendEvent does not
  // take ownership.
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(frame_, &activation);
  // The current folder already names a path that is gone, yet nothing is rebuilt: the installed
  // check decides, not the path.
  EXPECT_EQ(rebuild.size(), 0);

  exists = false;
  QApplication::sendEvent(frame_, &activation);
  EXPECT_EQ(rebuild.size(), 1);
  EXPECT_EQ(app_->m_strCurrentFolder, SpecialFolderPath(CSIDL_PERSONAL));
}

TEST_F(MainFrameTest, CorrectionThatCannotDrawThePictureKeepsItsThumbnailAndDecoder) {
  LoadWorkList({"p.jpg"});
  CThumbItem* item = Images().WorkList().Head();
  const uint16_t decoderCode = item->decoderCode;
  // Kept by value, so the earlier picture is still there to compare with even if the command
  // replaces the item's surface.
  const QImage before = *item->thumbDC->Surface();
  // The file is spoiled only after the item has its thumbnail and decoder, so the correction is
  // what meets the unreadable content.
  ASSERT_TRUE(fixtures::WriteBytes(item->path, "no longer a picture"));
  Select({"p.jpg"});
  Choose(cmd::kCorrect);
  EXPECT_EQ(item->decoderCode, decoderCode);
  EXPECT_EQ(item->appliedEdits, 0);
  ASSERT_TRUE(item->thumbDC);
  EXPECT_EQ(*item->thumbDC->Surface(), before);
}

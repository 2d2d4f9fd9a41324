/*
 * Covers the switch between folder list and work list, the taking over of selected pictures from
 * one to the other, and the undoing of removals. Signal spies and menu checks show how the lower
 * pane, the tree column and the toolbar follow the mode, while the image collection shows what
 * each list holds. Switching modes or changing a list may start loading thumbnails, so the tests
 * call FinishLoading before steps that need the commands settled.
 */
#include "tests/mainwnd/MainFrameFixture.h"

#include "mainwnd/CommandIds.h"
#include "mainwnd/DlgMSGBox.h"
#include "tests/support/DuplicateAnswers.h"

#include <QAction>
#include <QSignalSpy>

TEST_F(MainFrameTest, FolderModeAndBackWithThePictureTakerButtons) {
  // The spies have to exist before the switch, since they record only what is emitted afterwards.
  // Each takeFirst removes the signal it reads, so the checks after the return to the work list
  // see the next one.
  QSignalSpy lowerPane(frame_, &CMainFrame::LowerPaneModeChanged);
  QSignalSpy tree(frame_, &CMainFrame::TreeColumnChanged);
  Choose(cmd::kFolderMode);
  EXPECT_EQ(app_->m_nViewMode, kFolderMode);
  frame_->OnFolderSelected({Picture("a.jpg"), Picture("b.jpg")});
  FinishLoading();
  EXPECT_EQ(lowerPane.takeFirst().at(0).toInt(), kFolderMode);
  EXPECT_TRUE(tree.takeFirst().at(0).toBool());
  EXPECT_FALSE(frame_->CommandAction(cmd::kToolbar)->isChecked());
  for (int id : {cmd::kRemove, cmd::kTurnOn, cmd::kFolderMode, cmd::kLowerPane})
    EXPECT_FALSE(frame_->IsCommandEnabled(id)) << id;

  // Nothing selected: message 19, and the folder list stays.
  ClickTakerButton(cmd::kTakerAddToWorkList);
  EXPECT_EQ(presenter_.texts, QStringList{LoadResString(5189)});
  EXPECT_EQ(app_->m_nViewMode, kFolderMode);

  Select({"a.jpg"});
  ClickTakerButton(cmd::kTakerAddToWorkList);
  EXPECT_EQ(app_->m_nViewMode, kWorkListMode);
  EXPECT_EQ(WorkNames(), QStringList{"a.jpg"});
  EXPECT_EQ(lowerPane.takeFirst().at(0).toInt(), kWorkListMode);
  EXPECT_FALSE(tree.takeFirst().at(0).toBool());
  EXPECT_TRUE(frame_->CommandAction(cmd::kToolbar)->isChecked());
  FinishLoading();
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 1));

  Choose(cmd::kFolderMode);
  FinishLoading();
  // This button also leads back to the work list, which still holds a single a.jpg afterwards.
  ClickTakerButton(cmd::kTakerAddAndShow);
  EXPECT_EQ(app_->m_nViewMode, kWorkListMode);
  EXPECT_EQ(WorkNames(), QStringList{"a.jpg"});
}

TEST_F(MainFrameTest, EnteringFolderModeOpensAClosedLowerPaneAndReturningClosesIt) {
  Choose(cmd::kLowerPane);  // View > Lower Pane closes it
  ASSERT_FALSE(frame_->CommandAction(cmd::kLowerPane)->isChecked());
  // Created after the pane was closed by hand, so it holds just the two changes made by the mode
  // switches: true on entering, false on returning.
  QSignalSpy toggled(frame_, &CMainFrame::LowerPaneToggled);
  frame_->EnterFolderMode();
  EXPECT_TRUE(frame_->CommandAction(cmd::kLowerPane)->isChecked());
  frame_->EnterWorkListMode(true);
  EXPECT_FALSE(frame_->CommandAction(cmd::kLowerPane)->isChecked());
  ASSERT_EQ(toggled.size(), 2);
  EXPECT_TRUE(toggled.at(0).at(0).toBool());
  EXPECT_FALSE(toggled.at(1).at(0).toBool());
}

TEST_F(MainFrameTest, DuplicatesFromTheFolderListAreAskedAboutAndCopiesKeepTheirEdits) {
  const QString a = Picture("a.jpg"), b = Picture("b.jpg"), c = Picture("c.jpg");
  // a.jpg and b.jpg are in the work list beforehand, so of the three pictures added later two are
  // duplicates and c.jpg is not.
  for (const QString& held : {a, b}) Images().AddWorkImage(held, 0, 0, 0);
  frame_->EnterFolderMode();
  frame_->OnFolderSelected({a, b, c});
  FinishLoading();
  Select({"a.jpg", "b.jpg", "c.jpg"});
  for (CThumbItem* item : Images().FolderList().Visible()) {
    if (item->fileName != "c.jpg") continue;
    // The edits are written straight into the folder list's item, so that the copy's values can be
    // traced back to it.
    item->quarterTurns = 3;
    item->appliedEdits = item->pendingEdits = kEditTurned;
  }
  // Set before the add: c.jpg carries only the turned flag here, yet its copy is expected with the
  // corrected flag as well, both applied and pending.
  app_->m_settings.qualityOption = 1;
  // a.jpg: add it anyway; b.jpg: skip it.
  DuplicateAnswers answers({kDuplicateAdd, kDuplicateSkip});
  ASSERT_TRUE(frame_->AddSelectionToWorkList());
  EXPECT_EQ(answers.questions.size(), 2);
  // Two held pictures plus the accepted a.jpg and the new c.jpg make four; the skipped b.jpg stays
  // single.
  EXPECT_EQ(WorkNames(), (QStringList{"a.jpg", "a.jpg", "b.jpg", "c.jpg"}));
  for (CThumbItem* item : Images().WorkList().Visible()) {
    if (item->fileName != "c.jpg") continue;
    EXPECT_EQ(item->quarterTurns, 3);
    EXPECT_EQ(item->appliedEdits, kEditTurned | kEditCorrected);
    EXPECT_EQ(item->pendingEdits, kEditTurned | kEditCorrected);
  }
}

TEST_F(MainFrameTest, ThreeRemovalsComeBackInReverseOrderAndTheModeSwitchForgetsThem) {
  LoadWorkList({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
  // Each removal forms one undo step whatever its size: four pictures go in three groups, and
  // 2.jpg and 3.jpg must return together.
  const QList<QStringList> groups = {{"1.jpg"}, {"2.jpg", "3.jpg"}, {"5.jpg"}};
  for (const QStringList& group : groups) {
    Select(group);
    Choose(cmd::kRemove);
  }
  EXPECT_EQ(WorkNames(), QStringList{"4.jpg"});
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 1));

  QStringList expected{"4.jpg"};
  // Runs from the last group to the first, so the list grows from 4 to 4, 5, then 2, 3, 4, 5, then
  // all five.
  for (int undo = 2; undo >= 0; --undo) {
    // Undo may be unavailable while thumbnails load, so either state is accepted here, and loading
    // is finished before the command is chosen.
    ASSERT_TRUE(frame_->IsCommandEnabled(cmd::kUndoRemove) || frame_->IsLoading());
    FinishLoading();
    Choose(cmd::kUndoRemove);
    expected += groups[undo];
    // Restored pictures return to their places by name rather than to the end; with one-digit
    // names a plain text sort gives that order.
    expected.sort();
    EXPECT_EQ(WorkNames(), expected) << undo;
  }
  FinishLoading();
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kUndoRemove));
  EXPECT_EQ(Images().HistoryGroupCount(), 0);

  Select({"2.jpg"});
  Choose(cmd::kRemove);
  ASSERT_EQ(Images().HistoryGroupCount(), 1);
  // Going to the folder list and back is enough to empty the history, so the removal of 2.jpg can
  // no longer be undone.
  frame_->EnterFolderMode();
  frame_->EnterWorkListMode(true);
  FinishLoading();
  EXPECT_EQ(Images().HistoryGroupCount(), 0);
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kUndoRemove));
}

// Pictures gathered from the folder list into the work list, through the window's own buttons
// and menu actions: which ones are asked about as already held, and what the list then shows.
#include "tests/mainwnd/MainFrameFixture.h"

#include "catalogue/SortOrder.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/DlgMSGBox.h"
#include "tests/support/DuplicateAnswers.h"


namespace {

class WorkListAdditionTest : public MainFrameTest {
 protected:
  // The folder's pictures in the folder list, loaded.
  void OpenFolder(const QStringList& names) {
    Choose(cmd::kFolderMode);
    QStringList paths;
    for (const QString& name : names) paths << folder_ + "/" + name;
    frame_->OnFolderSelected(paths);
    FinishLoading();
  }
  // Every picture of the folder list, added with the picture-taker bar's button.
  void AddWholeFolder() {
    Choose(cmd::kSelectAll);
    ClickTakerButton(cmd::kTakerAddToWorkList);
    FinishLoading();
  }
  // The work list's names in the order the grid shows them.
  QStringList ShownWorkNames() {
    QStringList names;
    for (CThumbItem* item : Images().WorkList().Visible()) names << item->fileName;
    return names;
  }
};

// In name order, as the sort upper-cases them, for the names of these tests (no two alike).
QStringList InNameOrder(QStringList names) {
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return UpperCasedForSort(a) < UpperCasedForSort(b); });
  return names;
}

TEST_F(WorkListAdditionTest, OnlyPicturesTheWorkListHoldsButForLetterCaseAreAskedAbout) {
  // Σ.jpg and ς.jpg are one name but for case (the final sigma folds to σ), as are A.JPG and
  // a.jpg; all are files of their own here.
  const QString sigma = QString::fromUtf8("\u03A3.jpg"), finalSigma = QString::fromUtf8("\u03C2.jpg");
  for (const QString& name : {QString("A.JPG"), sigma, QString("a.jpg"), QString("b.jpg"), finalSigma,
                              QString("c.jpg")})
    Picture(name);
  OpenFolder({"A.JPG", sigma});
  AddWholeFolder();
  ASSERT_EQ(ShownWorkNames(), InNameOrder({"A.JPG", sigma}));

  OpenFolder({"a.jpg", "b.jpg", finalSigma, "c.jpg"});
  DuplicateAnswers answers({kDuplicateAdd, kDuplicateSkip});
  AddWholeFolder();
  // Asked in the folder list's order: a.jpg (added anyway), then ς.jpg (skipped).
  ASSERT_EQ(answers.questions.size(), 2);
  EXPECT_TRUE(answers.questions[0].contains(folder_ + "/a.jpg"));
  EXPECT_TRUE(answers.questions[1].contains(folder_ + "/" + finalSigma));
  EXPECT_EQ(WorkNames(), (QStringList{"A.JPG", "a.jpg", "b.jpg", "c.jpg", sigma}));
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 5));
}

TEST_F(WorkListAdditionTest, AnAnswerForTheWholeRunHoldsForEveryLaterPicture) {
  struct Case {
    int answer;
    QStringList added;
  };
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) Picture(name);
  // b.jpg and c.jpg are held already; a.jpg and d.jpg are new.
  for (const Case& c : {Case{kDuplicateAddAll, {"a.jpg", "b.jpg", "b.jpg", "c.jpg", "c.jpg", "d.jpg"}},
                        Case{kDuplicateAddNone, {"a.jpg", "b.jpg", "c.jpg"}}}) {
    SCOPED_TRACE(c.answer);
    Images().WorkList().RemoveAll();
    OpenFolder({"b.jpg", "c.jpg"});
    AddWholeFolder();
    OpenFolder({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    DuplicateAnswers answers({c.answer});
    AddWholeFolder();
    EXPECT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(WorkNames(), c.added);
    EXPECT_EQ(frame_->PaneText(101), CountText(5061, c.added.size()));
  }
}

TEST_F(WorkListAdditionTest, RemovalsAndTheirUndoChangeWhatCountsAsHeld) {
  LoadWorkList({"a.jpg", "b.jpg", "c.jpg"});
  ClickCell("a.jpg");
  Choose(cmd::kRemove);
  EXPECT_EQ(ShownWorkNames(), (QStringList{"b.jpg", "c.jpg"}));
  Choose(cmd::kUndoRemove);
  FinishLoading();
  EXPECT_EQ(ShownWorkNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));

  ClickCell("b.jpg");
  ClickCell("c.jpg", Qt::ShiftModifier);
  Choose(cmd::kRemove);
  EXPECT_EQ(ShownWorkNames(), QStringList{"a.jpg"});
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 1));

  // a.jpg came back with the undo and is asked about; b.jpg and c.jpg went and are not.
  Picture("d.jpg");
  OpenFolder({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  DuplicateAnswers answers({kDuplicateSkip});
  AddWholeFolder();
  ASSERT_EQ(answers.questions.size(), 1);
  EXPECT_TRUE(answers.questions[0].contains(folder_ + "/a.jpg"));
  EXPECT_EQ(ShownWorkNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 4));
}

}  // namespace

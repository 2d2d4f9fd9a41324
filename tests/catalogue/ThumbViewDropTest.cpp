/*
 * Sends hand-built drag and drop events to a shown thumbnail view and checks what reaches the work
 * list, the signal for added files and the message boxes. The fixture swaps in a recording
 * presenter and starts in work list mode. A test then writes its files, shows the view and drops
 * on it. Repeated pictures raise a modal question, so the answers have to be set up before the
 * drop, which does not return until the questions are settled.
 */
#include "app/ErrorReport.h"
#include "app/MessageBox.h"
#include "app/ResString.h"
#include "mainwnd/DlgMSGBox.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/catalogue/ThumbViewFixture.h"
#include "tests/support/DuplicateAnswers.h"
#include "tests/support/DropActionCases.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RecordingPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <deque>

namespace {

class ThumbViewDropTest : public ThumbViewTest {
 protected:
  void SetUp() override {
    ThumbViewTest::SetUp();
    // The base class has built the document by now, but the view does not exist until ShowView(),
    // so a test can still change the mode or the settings first.
    SetMessageBoxPresenter(&presenter_);
    viewMode_ = kWorkListMode;
  }
  void TearDown() override {
    // The presenter is a member of this fixture, so the global pointer to it has to go before the
    // fixture does.
    SetMessageBoxPresenter(nullptr);
    ThumbViewTest::TearDown();
  }

  // Drags the files over the view and drops them, as a file manager does.
  void Drop(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(50, 50);
    // Both events point at the one QMimeData on the stack. That holds because sendEvent() delivers
    // them before it returns.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view_->viewport(), &enter);
    // A failed ASSERT leaves Drop() alone, not the calling test, which then goes on with nothing
    // dropped.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view_->viewport(), &drop);
  }

  QStringList WorkNames() { return Names(document_->m_images.WorkList()); }

  RecordingPresenter presenter_;
};

}  // namespace

TEST_F(ThumbViewDropTest, DroppedPicturesJoinTheWorkListAndOtherFilesAreLeftOut) {
  ShowView(600, 400);
  QSignalSpy added(view_.get(), &CThumbView::WorkListFilesAdded);
  const LogRecorder log;
  const QString notes = MakeFile("notes.txt", 10);
  // The text file stands before the last picture, so c.jpg also shows that a file left out does
  // not end the run through the drop.
  Drop({MakePicture("a.jpg", 30, 20), MakePicture("b.jpg", 30, 20), notes, MakePicture("c.jpg", 30, 20)});
  EXPECT_EQ(document_->m_images.CountWorkList(), 3);
  EXPECT_TRUE(WorkNames().contains("a.jpg") && WorkNames().contains("b.jpg") && WorkNames().contains("c.jpg"));
  // One signal for the whole drop, not one per picture.
  EXPECT_EQ(added.count(), 1);
  EXPECT_TRUE(presenter_.texts.isEmpty());
  // What was left out is in the log, with why.
  EXPECT_EQ(LogRecorder::Of("pictavo.catalogue"),
            QStringList{"pictavo.catalogue: dropped file left out, no decoder reads it: " + notes});
}

TEST_F(ThumbViewDropTest, DroppingNoPictureReportsError22) {
  ShowView(600, 400);
  QSignalSpy added(view_.get(), &CThumbView::WorkListFilesAdded);
  // fake.jpg comes from MakeFile() and not MakePicture(), so a picture's name alone must not get a
  // file into the list.
  Drop({MakeFile("notes.txt", 10), MakeFile("fake.jpg", 10)});
  EXPECT_EQ(document_->m_images.CountWorkList(), 0);
  EXPECT_EQ(added.count(), 0);
  // Two unreadable files still give a single message; the ASSERT also guards the index below.
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_EQ(presenter_.texts[0], LoadResString(FindErrorRow(22)->stringId));
}

TEST_F(ThumbViewDropTest, DroppingOnTheFolderViewAddsNothing) {
  viewMode_ = kFolderMode;
  ShowView(600, 400);
  // Drop() requires the drag to be accepted on entry, so in folder mode it is the drop itself that
  // has no effect, and it gives no message.
  Drop({MakePicture("a.jpg", 30, 20)});
  EXPECT_EQ(document_->m_images.CountWorkList(), 0);
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(ThumbViewDropTest, DroppedPicturesTakeTheCorrectionFlagOfTheSettings) {
  settings_.qualityOption = 1;
  ShowView(600, 400);
  Drop({MakePicture("a.jpg", 30, 20)});
  const CThumbItem* item = document_->m_images.WorkList().Head();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->appliedEdits, kEditCorrected);
  EXPECT_EQ(item->pendingEdits, kEditCorrected);
  EXPECT_EQ(item->quarterTurns, 0);
}

// Three pictures already in the work list dropped again, with the answers given in one drop.
TEST_F(ThumbViewDropTest, TheDuplicateAnswerHoldsForTheRestOfTheDrop) {
  struct Case {
    std::deque<int> answers;
    int questions;
    int added;
  };
  const Case cases[] = {
      {{kDuplicateAddAll}, 1, 3},   // added, and the later duplicates without asking
      {{kDuplicateAddNone}, 1, 0},  // neither it nor anything after it
      {{kDuplicateSkip, kDuplicateSkip, kDuplicateSkip}, 3, 0},  // asked again for each
      {{kDuplicateSkip, kDuplicateAdd, kDuplicateSkip}, 3, 1},
  };
  const QStringList paths{MakePicture("a.jpg", 30, 20), MakePicture("b.jpg", 30, 20), MakePicture("c.jpg", 30, 20)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    // The first case leaves six entries behind, so the list is refilled with the same three before
    // each case.
    document_->m_images.WorkList().RemoveAll();
    for (const QString& path : paths) document_->m_images.AddWorkImage(path, 0, 0, 0);
    ShowView(600, 400);
    DuplicateAnswers answers(c.answers);
    Drop(paths);
    EXPECT_EQ(answers.questions.size(), c.questions);
    // For skip, add, skip: three questions, one picture added, 3 + 1 = 4 entries.
    EXPECT_EQ(document_->m_images.CountWorkList(), 3 + c.added);
    ASSERT_FALSE(answers.questions.isEmpty());
    EXPECT_EQ(answers.questions[0], FormatResText(LoadResString(5190), {paths[0]}));
  }
}

TEST_F(ThumbViewDropTest, APathIsShownInTheQuestionAsPlainText) {
  // A label that guesses its format could take the <b> as markup and swallow it.
  const QString path = MakePicture("<b>bold.jpg", 30, 20);
  document_->m_images.AddWorkImage(path, 0, 0, 0);
  ShowView(600, 400);
  DuplicateAnswers answers({kDuplicateSkip});
  bool plain = false;
  // Queued before the drop, so it fires inside the event loop of the question, while Drop() is
  // still waiting. If no dialog or label is found, plain stays false and the test fails.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = QApplication::activeModalWidget())
      if (auto* text = qobject_cast<QLabel*>(FindControl(dialog, 2500))) plain = text->textFormat() == Qt::PlainText;
  });
  Drop({path});
  EXPECT_TRUE(plain);
  ASSERT_EQ(answers.questions.size(), 1);
  EXPECT_TRUE(answers.questions[0].contains("<b>bold.jpg"));
}

// Dropped files are taken as copies, or as links where the source offers no copy, and never as
// a move, which would let the source delete the originals; a source offering only a move is
// refused and nothing joins the work list.
TEST_F(ThumbViewDropTest, DropsAreTakenAsCopiesOrLinksNeverMoves) {
  ShowView(600, 400);
  for (const DropActionCase& c : kDropActionCases) {
    SCOPED_TRACE(int(c.offered));
    // Without this, a.jpg from the round before would be a duplicate and raise a question.
    document_->m_images.WorkList().RemoveAll();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(MakePicture("a.jpg", 30, 20))});
    const QPoint at(50, 50);
    QDragEnterEvent enter(at, c.offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view_->viewport(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken != Qt::IgnoreAction);
    // Sent even when the entry was refused, so the drop has to be refused in its own right.
    QDropEvent drop(QPointF(at), c.offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view_->viewport(), &drop);
    EXPECT_EQ(drop.isAccepted(), c.taken != Qt::IgnoreAction);
    if (drop.isAccepted()) EXPECT_EQ(drop.dropAction(), c.taken);
    EXPECT_EQ(WorkNames(), c.taken != Qt::IgnoreAction ? QStringList{"a.jpg"} : QStringList{});
  }
}

// Thumbnails dragged out of the grid, as a file manager, an editor or a mail program receives
// them, and dropped back on the grid.
#include "app/MessageBox.h"
#include "app/ResString.h"
#include "catalogue/GridDragToken.h"
#include "platform/base/FileRenaming.h"
#include "platform/base/FileUrl.h"
#include "platform/base/NativeName.h"
#include "tests/catalogue/ThumbViewFixture.h"
#include "tests/support/RecordingPresenter.h"

#include <QBuffer>
#include <QDrag>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a URI may hold as it stands; everything else is percent-encoded.
bool IsUriCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         QByteArrayLiteral("-._~!$&'()*+,;=:@/%").contains(c);
}

// A JPEG at a path whose name may be no UTF-8, written through the path's own bytes.
void WriteJpegAtNativePath(const QString& path, const QImage& picture) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));
  const int descriptor = ::open(NativeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(::write(descriptor, jpeg.constData(), size_t(jpeg.size())), jpeg.size());
  ::close(descriptor);
}

class ThumbViewDragTest : public ThumbViewTest {
 protected:
  void SetUp() override {
    ThumbViewTest::SetUp();
    SetMessageBoxPresenter(&presenter_);
  }
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    ThumbViewTest::TearDown();
  }

  // Shift-clicks from the first to the last thumbnail and drags that one a little way; a copy of
  // what the drag carried (the drag itself goes with the event loop).
  std::unique_ptr<QMimeData> DragAll() {
    CThumbChain& chain = document_->m_images.CurrentChain();
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(*chain.FirstVisible()));
    const QPoint from = CellCentre(*chain.LastVisible());
    QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, from);
    const QPointF to(from + QPoint(30, 0));
    QMouseEvent move(QEvent::MouseMove, to, view_->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(view_->viewport(), &move);
    QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, to.toPoint());
    auto copy = std::make_unique<QMimeData>();
    const auto* drag = view_->findChild<QDrag*>();
    EXPECT_NE(drag, nullptr);
    if (!drag) return copy;
    EXPECT_EQ(drag->supportedActions(), Qt::CopyAction | Qt::LinkAction);
    for (const QString& format : drag->mimeData()->formats()) copy->setData(format, drag->mimeData()->data(format));
    delete drag;
    return copy;
  }

  // The files a file manager reads from the list: each line a file URI, decoded.
  static QStringList DroppedFiles(const QMimeData& data) {
    QStringList files;
    for (const QByteArray& line : data.data("text/uri-list").split('\n')) {
      const QByteArray uri = line.trimmed();
      if (!uri.isEmpty()) files << LocalPathOfUrl(QUrl::fromEncoded(uri));
    }
    return files;
  }

  RecordingPresenter presenter_;
};

TEST_F(ThumbViewDragTest, TheSelectedPicturesGoAsPercentEncodedFileUrisAndNoTextToPaste) {
  const QStringList names = {"a b.jpg",      "100%.jpg", "#1?.jpg", "\u00fcn\u00ef.jpg", "semi;colon&amp.jpg",
                             "line\nbreak.jpg", "[x].jpg"};
  QStringList paths;
  for (const QString& name : names) paths << AddLoaded(MakePicture(name, 60, 40))->path;
  // A name that is no UTF-8, as old cards carry them: its URI holds its own bytes.
  const QString undecodable = folder_ + "/" + NameFromNative("bad\xff\xfe.jpg");
  WriteJpegAtNativePath(undecodable, fixtures::QuadrantPicture(60, 40));
  paths << AddLoaded(undecodable)->path;
  ShowView(600, 900);
  const std::unique_ptr<QMimeData> data = DragAll();
  EXPECT_TRUE(IsGridDragToken(data.get()));
  EXPECT_FALSE(data->hasFormat("text/plain"));  // no token for an editor to paste in place of the files
  const QByteArray list = data->data("text/uri-list");
  for (const QByteArray& line : list.split('\n')) {
    const QByteArray uri = line.trimmed();
    if (uri.isEmpty()) continue;
    EXPECT_TRUE(uri.startsWith("file:///")) << uri.constData();
    for (const char c : uri) EXPECT_TRUE(IsUriCharacter(c)) << uri.constData() << " holds " << c;
  }
  EXPECT_EQ(DroppedFiles(*data), paths);
  EXPECT_TRUE(list.contains("/bad%FF%FE.jpg\r\n"));
  EXPECT_TRUE(presenter_.texts.isEmpty());
  // Qt's clean-up of the test folder cannot see that name.
  EXPECT_EQ(::unlink(NativeName(undecodable).constData()), 0);
}

// The picture as the user sees it: turned, in a copy of its own; the unedited one as it is.
TEST_F(ThumbViewDragTest, AnEditedPictureIsDraggedAsItsTurnedCopyInTheWorkFolder) {
  viewMode_ = kWorkListMode;
  const QString plain = MakePicture("plain.jpg", 120, 80);
  const QString turned = MakePicture("turned.jpg", 120, 80);
  AddLoaded(plain);
  document_->m_images.AddWorkImage(turned, 1, kEditTurned, kEditTurned);
  ShowView(600, 400);
  const QStringList files = DroppedFiles(*DragAll());
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0], plain);
  EXPECT_EQ(QFileInfo(files[1]).absolutePath(), workDir_);
  QImage copy;
  ASSERT_TRUE(copy.load(files[1]));
  EXPECT_EQ(copy.size(), QSize(80, 120));
  const QColor topLeft = fixtures::QuadrantColour(fixtures::kQuadrantsAfterTurns[1][0]);
  const QRgb shown = copy.pixel(10, 10);
  EXPECT_LE(std::abs(qRed(shown) - topLeft.red()) + std::abs(qGreen(shown) - topLeft.green()) +
                std::abs(qBlue(shown) - topLeft.blue()),
            40);
  EXPECT_TRUE(QFileInfo::exists(turned));  // the source is left as it was
  EXPECT_EQ(QImageReader(turned).size(), QSize(120, 80));
}

// Nothing is left out without notice: once the drag is over, the picture that could not go is
// named with its reason.
TEST_F(ThumbViewDragTest, APictureThatVanishedIsNamedAfterTheDragAndTheOthersGo) {
  const QString kept = AddLoaded(MakePicture("kept.jpg", 60, 40))->path;
  const QString gone = AddLoaded(MakePicture("gone.jpg", 60, 40))->path;
  ShowView(600, 400);
  ASSERT_TRUE(QFile::remove(gone));
  EXPECT_EQ(DroppedFiles(*DragAll()), QStringList{kept});
  const QString line = gone + " (" + file_renaming::Reason(ENOENT) + ")";
  EXPECT_EQ(presenter_.texts, QStringList{FormatResText(LoadResString(5230), {LoadResString(5330), line})});
}

// The drag's files dropped on the work list it came from add nothing and ask nothing.
TEST_F(ThumbViewDragTest, DroppedBackOnTheGridTheDragAddsNothing) {
  viewMode_ = kWorkListMode;
  AddLoaded(MakePicture("one.jpg", 60, 40));
  AddLoaded(MakePicture("two.jpg", 60, 40));
  ShowView(600, 400);
  const std::unique_ptr<QMimeData> data = DragAll();
  ASSERT_EQ(DroppedFiles(*data).size(), 2);
  const QPoint at(450, 300);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(view_->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(view_->viewport(), &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(document_->m_images.CountWorkList(), 2);
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

}  // namespace

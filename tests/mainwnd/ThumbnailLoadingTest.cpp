#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/mainwnd/FolderTreeDriver.h"
#include "tests/mainwnd/GridPixels.h"

#include "catalogue/GridGeometry.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/ToolbarEx.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PictureTakerBar.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <numeric>

TEST_F(MainFrameTest, FolderOfImagesTextAndRawLoadsTheImagesAndShowsTheCounts) {
  const QString raw = folder_ + "/c.kd2";
  ASSERT_TRUE(fixtures::WriteRaw(raw, fixtures::QuadrantPicture(96, 64)));
  const QString text = folder_ + "/b.txt";
  testenv::WriteTextFile(text, "not a picture");
  frame_->EnterFolderMode();
  FinishLoading();

  frame_->OnFolderSelected({Picture("a.JPG"), text, raw});
  ASSERT_NE(frame_->ProgressBar(), nullptr);
  // Three paths were given, but the text file is not counted.
  EXPECT_EQ(frame_->ProgressBar()->maximum(), 2);
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kSelectAll));  // nothing is offered while loading
  FinishLoading();

  EXPECT_EQ(frame_->ProgressBar(), nullptr);
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 2));
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
  EXPECT_EQ(frame_->PaneText(103), FormatResText(LoadResString(5063), {"Zarno PX-4400"}));
  for (CThumbItem* item : Images().FolderList().Visible()) {
    EXPECT_TRUE(item->thumbDC) << item->fileName.toStdString();
    EXPECT_FALSE(item->imageRect.IsEmpty()) << item->fileName.toStdString();
    EXPECT_NE(item->decoderCode, 0) << item->fileName.toStdString();
  }
  EXPECT_EQ(app_->m_bLoading, 0);
  EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kSelectAll));
}

TEST_F(MainFrameTest, RunWithNothingToShowEndsWithCountsZeroAndNoProgressBar) {
  struct Case {
    const char* name;
    bool typesDisabled;
  };
  // Two ways to have nothing to load: no paths at all, and a JPEG whose type is switched off.
  for (const Case& c : {Case{"empty folder", false}, Case{"every type disabled", true}}) {
    SCOPED_TRACE(c.name);
    QStringList paths;
    if (c.typesDisabled) {
      paths << Picture("x.jpg");
      app_->m_settings.showJpeg = 0;
    }
    frame_->EnterFolderMode();
    frame_->OnFolderSelected(paths);
    // Checked before FinishLoading, since a run without work must not put up a bar even for a
    // moment.
    EXPECT_EQ(frame_->ProgressBar(), nullptr);
    FinishLoading();
    EXPECT_EQ(frame_->PaneText(101), CountText(5061, 0));
    EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
    // Walks the links from the head instead of Visible(), which would leave out the picture hidden
    // by its type.
    for (CThumbItem* item = Images().FolderList().Head(); item; item = item->next) EXPECT_FALSE(item->thumbDC);
  }
}

// The toolbar's size buttons are offered only between loading runs (every command is off while
// one runs); a new size releases the thumbnails and loads the list again from its head.
TEST_F(MainFrameTest, ThumbnailSizeFromTheToolbarLoadsTheListAgain) {
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}) Images().AddWorkImage(Picture(name), 0, 0, 0);
  frame_->EnterWorkListMode(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Images().WorkList().Head()->thumbDC != nullptr; }, 20000));
  ASSERT_TRUE(frame_->IsLoading());
  QToolButton* small = frame_->MainToolbar()->ButtonFor(cmd::kThumbSmall);
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(small->isEnabled());
  FinishLoading();
  ASSERT_TRUE(small->isEnabled());

  QTest::mouseClick(small, Qt::LeftButton);
  EXPECT_TRUE(frame_->IsLoading());
  EXPECT_EQ(Images().LoadCursor(), Images().HeadOfCurrent());
  for (CThumbItem* item : Images().WorkList().Visible()) EXPECT_FALSE(item->thumbDC);
  EXPECT_EQ(app_->m_settings.thumbnailSize, 2);
  FinishLoading();
  for (CThumbItem* item : Images().WorkList().Visible()) EXPECT_TRUE(item->thumbDC);
  EXPECT_TRUE(frame_->MainToolbar()->IsCommandChecked(cmd::kThumbSmall));
  EXPECT_FALSE(frame_->MainToolbar()->IsCommandChecked(cmd::kThumbLarge));
  // The grid is laid out in small cells.
  EXPECT_EQ(Images().WorkList().Head()->cellRect.right - Images().WorkList().Head()->cellRect.left,
            GetCellSize(2).cx);

  // The size in force is chosen again: nothing is released or loaded.
  QTest::mouseClick(small, Qt::LeftButton);
  EXPECT_FALSE(frame_->IsLoading());
  EXPECT_TRUE(Images().WorkList().Head()->thumbDC);
}

namespace {

QColor ColourOf(int index) { return QColor::fromHsv((index * 53) % 360, 255, 220); }

}  // namespace

// The run's thumbnails are made ahead on worker threads; what the user sees of the run is what
// it was with one item per tick: the same order, a step for every picture, the loading texts,
// and a grid that shows every placed thumbnail whenever it is painted.
class WorkerLoadingTest : public MainFrameTest {
 protected:
  // Pictures of one colour each, large enough for the shared cache's size class.
  QStringList ColouredPictures(const QString& folder, int count, int offset = 0) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
      const QString path = folder + QString("/p%1.jpg").arg(i, 2, 10, QChar('0'));
      EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::SolidPicture(300, 200, ColourOf(i + offset))));
      paths << path;
    }
    return paths;
  }
  int IndexOf(const CThumbItem& item) { return item.fileName.mid(1, 2).toInt(); }
  void EnterFolderModeByMenu() {
    frame_->CommandAction(cmd::kFolderMode)->trigger();
    FinishLoading();
  }
  // Every thumbnail the grid shows has its own picture's colour.
  void ExpectShownThumbnailsOfTheirPictures(int offset) {
    for (CThumbItem* item : Images().CurrentChain().Visible()) {
      if (!item->thumbDC) continue;
      const std::optional<QColor> shown = gridpixels::ThumbnailMiddle(*frame_->ThumbView(), *item);
      if (shown) EXPECT_TRUE(gridpixels::Near(*shown, ColourOf(IndexOf(*item) + offset))) << item->fileName.toStdString();
    }
  }
};

TEST_F(WorkerLoadingTest, ThumbnailsArePlacedInListOrderWithEveryStepTextAndRedraw) {
  const QString folder = treedriver::DocumentsFolder();
  constexpr int kCount = 14;
  ColouredPictures(folder, kCount);
  EnterFolderModeByMenu();

  treedriver::ClickFolderInTree(frame_->Explorer(), folder);
  ASSERT_NE(frame_->ProgressBar(), nullptr);
  EXPECT_EQ(frame_->ProgressBar()->maximum(), kCount);
  std::vector<int> steps;
  QObject::connect(frame_->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
    steps.push_back(value);
    // The step treats the value-th picture: every one before it has its thumbnail, none after.
    int index = 0;
    for (CThumbItem* item : Images().FolderList().Visible()) {
      EXPECT_EQ(item->thumbDC != nullptr, index < value - 1) << "step " << value << ", " << item->fileName.toStdString();
      ++index;
    }
    EXPECT_EQ(frame_->PaneText(101), LoadResString(5064));
  });
  int paints = 0;
  gridpixels::EventProbe paintProbe(frame_->ThumbView()->viewport(), QEvent::Paint, [&] {
    ++paints;
    ExpectShownThumbnailsOfTheirPictures(0);
  });
  FinishLoading();

  std::vector<int> expected(kCount);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(steps, expected);
  EXPECT_GT(paints, 0);
  for (CThumbItem* item : Images().FolderList().Visible()) EXPECT_TRUE(item->thumbDC) << item->fileName.toStdString();
  ExpectShownThumbnailsOfTheirPictures(0);
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, kCount));
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
}

TEST_F(WorkerLoadingTest, AFolderChosenWhileAnotherLoadsShowsOnlyItsOwnThumbnails) {
  const QString first = treedriver::DocumentsFolder("-first"), second = treedriver::DocumentsFolder("-second");
  ColouredPictures(first, 40);
  ColouredPictures(second, 6, 20);  // the same names, other colours
  EnterFolderModeByMenu();

  treedriver::ClickFolderInTree(frame_->Explorer(), first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Images().FolderList().Head()->thumbDC != nullptr; }, 20000));
  treedriver::ClickFolderInTree(frame_->Explorer(), second);
  FinishLoading();

  EXPECT_EQ(Images().FolderList().CountVisible(), 6);
  for (CThumbItem* item : Images().FolderList().Visible()) {
    EXPECT_TRUE(item->path.startsWith(second + "/")) << item->path.toStdString();
    EXPECT_TRUE(item->thumbDC) << item->fileName.toStdString();
  }
  ExpectShownThumbnailsOfTheirPictures(20);
}

TEST_F(WorkerLoadingTest, ClosingWhileWorkersMakeThumbnailsLeavesNoHalfWrittenCacheEntry) {
  const QString folder = treedriver::DocumentsFolder();
  ColouredPictures(folder, 40);
  EnterFolderModeByMenu();
  treedriver::ClickFolderInTree(frame_->Explorer(), folder);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Images().FolderList().Head()->thumbDC != nullptr; }, 20000));

  frame_->close();
  app_.reset();  // the window goes with its workers, whatever they were making

  const QString large = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/large";
  EXPECT_TRUE(QDir(large).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")).isEmpty());
  EXPECT_FALSE(QDir(large).entryList(QDir::Files).isEmpty());
}

TEST_F(WorkerLoadingTest, ReturningToALoadedListEndsAtTheFirstTickWithEveryStep) {
  const QString folder = treedriver::DocumentsFolder();
  const QStringList paths = ColouredPictures(folder, 30);
  for (const QString& path : paths) Images().AddWorkImage(path, 0, 0, 0);
  frame_->EnterWorkListMode(true);
  FinishLoading();
  EnterFolderModeByMenu();

  int ticks = 0;
  gridpixels::EventProbe tickProbe(frame_, QEvent::Timer, [&] {
    if (frame_->IsLoading()) ++ticks;
  });
  QTest::mouseClick(frame_->LowerPane()->PictureBar()->Button(cmd::kTakerAddAndShow), Qt::LeftButton);
  ASSERT_TRUE(frame_->InWorkListMode());
  ASSERT_NE(frame_->ProgressBar(), nullptr);
  QPointer<QProgressBar> progress = frame_->ProgressBar();
  std::vector<int> steps;
  QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) { steps.push_back(value); });
  FinishLoading();

  EXPECT_EQ(steps.size(), 30u);
  EXPECT_LE(ticks, 2);  // every step in the first tick, the end in the next
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 30));
}

// CIE Lab samples held as floats: neither the camera reader's TIFF engine nor the built-in one
// reads them, the second engine does. The fall-backs hand the picture on to it, and it is drawn.
TEST_F(MainFrameTest, ATiffOnlyTheSecondEngineReadsIsMeasuredAndDrawnByIt) {
  const QString rgb = folder_ + "/rgb.tif", lab = folder_ + "/lab.tif";
  ASSERT_TRUE(fixtures::WriteTiff(rgb, {fixtures::QuadrantPicture(90, 60)}));
  QProcess vips;
  vips.start("vips", {"colourspace", rgb, lab, "lab"});
  ASSERT_TRUE(vips.waitForFinished(30000));
  ASSERT_EQ(vips.exitCode(), 0) << vips.readAllStandardError().toStdString();
  ASSERT_TRUE(QFile::remove(rgb));

  Images().AddWorkImage(lab, 0, 0, 0);
  frame_->EnterWorkListMode(true);
  FinishLoading();
  CThumbItem* item = Item("lab.tif");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->decoderCode, 6);
  EXPECT_NEAR(double(item->imageRect.Width()) / item->imageRect.Height(), 1.5, 0.01);  // measured
  EXPECT_TRUE(item->thumbDC);
}

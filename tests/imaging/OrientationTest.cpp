// Every Exif orientation, mirrors included, through every engine and every way a picture leaves
// the program: measured, drawn, thumbnailed, printed and converted, with the user's turns on top.

#include "imaging/ImageAccess.h"
#include "imaging/ImageExport.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QImageIOHandler>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using fixtures::QuadrantOrder;

// The stored picture is wider than high, so a transform that swaps its sides shows.
constexpr int kStoredWidth = 64, kStoredHeight = 48;
// Its size at 72 dpi in tenths of a millimetre.
constexpr int kStoredWidthMm10 = kStoredWidth * 254 / 72, kStoredHeightMm10 = kStoredHeight * 254 / 72;

struct Engine {
  const char* name;
  uint16_t decoderCode;
  const char* extension;
};
// A camera JPEG (code 2) is drawn by the built-in engine and thumbnailed from its own Exif
// thumbnail by the camera engine.
constexpr Engine kEngines[] = {
    {"built-in", 4, "jpg"}, {"second", 6, "tif"}, {"camera RAW", 1, "kd2"}, {"camera JPEG", 2, "jpeg"}};

struct Case {
  int orientation;
  int userTurns;
  QuadrantOrder shown;  // top left, top right, bottom left, bottom right of the stored quadrants
  bool sidesSwapped;
};
// From the Exif definition of where the stored 0th row and 0th column lie, then the user's
// clockwise turns.
constexpr Case kCases[] = {
    {1, 0, {0, 1, 2, 3}, false},  // as stored
    {2, 0, {1, 0, 3, 2}, false},  // mirrored left to right
    {3, 0, {3, 2, 1, 0}, false},  // half a turn
    {4, 0, {2, 3, 0, 1}, false},  // mirrored top to bottom
    {5, 0, {0, 2, 1, 3}, true},   // transposed: rows become columns
    {6, 0, {2, 0, 3, 1}, true},   // a quarter turn clockwise
    {7, 0, {3, 1, 2, 0}, true},   // transposed across the other diagonal
    {8, 0, {1, 3, 0, 2}, true},   // a quarter turn anticlockwise
    {2, 1, {3, 1, 2, 0}, true},   // the user's turn comes after the mirror
    {4, 1, {0, 2, 1, 3}, true},
    {5, 1, {1, 0, 3, 2}, false},
    {7, 3, {1, 0, 3, 2}, false},
    {0, 1, {2, 0, 3, 1}, true},  // no orientation at all: the user's turn alone
};

class OrientationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    imagingtest::UseEnglishResources();
    QDir().mkpath(folder_);
    QDir().mkpath(workDir_);
  }

  QString Write(const Engine& engine, int orientation) {
    const QString path = root_ + QString("/o%1.%2").arg(orientation).arg(engine.extension);
    if (QFile::exists(path)) return path;
    const QImage picture = fixtures::QuadrantPicture(kStoredWidth, kStoredHeight);
    fixtures::PictureOptions options;
    options.orientation = orientation;
    bool written = false;
    if (engine.decoderCode == 4) written = fixtures::WriteJpeg(path, picture, options);
    if (engine.decoderCode == 2) written = fixtures::WriteCameraJpeg(path, picture, picture, options);
    if (engine.decoderCode == 6) written = fixtures::WriteTiff(path, {picture}, options);
    if (engine.decoderCode == 1) {
      fixtures::RawOptions raw;
      raw.orientation = orientation;
      written = fixtures::WriteRaw(path, picture, raw);
    }
    EXPECT_TRUE(written) << path.toStdString();
    return path;
  }

  using Operation = BOOL (ImageAccess::*)(DrawRequest);
  QuadrantOrder Drawn(Operation operation, const QString& path, const Engine& engine, int userTurns,
                      QSize cell = {80, 80}) {
    imagingtest::BackBuffer buffer(cell.width(), cell.height());
    DrawRequest request = imagingtest::RequestFor(path, buffer.dc, engine.decoderCode, cell.width(), cell.height());
    request.quarterTurns = userTurns;
    EXPECT_EQ((access_.*operation)(request), TRUE);
    return buffer.QuadrantsIn({0, 0, cell.width(), cell.height()});
  }

  // The converted copy's pixels as stored, which must already be upright: it carries no
  // orientation that would turn them again.
  QuadrantOrder Converted(const QString& path, const Engine& engine, int userTurns) {
    ExportSource source;
    source.path = path;
    source.decoderCode = engine.decoderCode;
    source.quarterTurns = userTurns;
    const ExportOutcome outcome = ExportImage(source, folder_, ExportFormat::Tiff, 0, *access_.CameraRaw(), workDir_);
    EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
    QImageReader reader(outcome.target);
    reader.setAutoTransform(false);
    const QImage stored = reader.read();
    EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone) << "an orientation other than 1";
    QFile::remove(outcome.target);
    return fixtures::QuadrantsOf(stored);
  }

  QString root_ = testenv::MakeTempDir("orientation");
  QString folder_ = root_ + "/out", workDir_ = root_ + "/work";
  ImageAccess access_;
};

TEST_F(OrientationTest, EveryEngineAndOperationShowsThePictureAsItsOrientationAndTheUsersTurnsSay) {
  for (const Engine& engine : kEngines) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << engine.name << " engine, orientation " << c.orientation << ", "
                                      << c.userTurns << " user turns");
      const QString path = Write(engine, c.orientation);
      // Sizes and thumbnails are the file's own: the grid turns a thumbnail by the user's turns
      // as it places it. A thumbnail's cell lies as the picture is shown.
      if (c.userTurns == 0) {
        const RECT size = access_.GetPhysicalSize(path, engine.decoderCode, 0);
        EXPECT_EQ(size, c.sidesSwapped ? (RECT{0, 0, kStoredHeightMm10, kStoredWidthMm10})
                                       : (RECT{0, 0, kStoredWidthMm10, kStoredHeightMm10}));
        EXPECT_EQ(access_.GetPixelSize(path, engine.decoderCode, 0),
                  c.sidesSwapped ? (SIZE{kStoredHeight, kStoredWidth}) : (SIZE{kStoredWidth, kStoredHeight}));
        const QSize cell = c.sidesSwapped ? QSize(60, 80) : QSize(80, 60);
        EXPECT_EQ(Drawn(&ImageAccess::DrawThumbnail, path, engine, 0, cell), c.shown) << "thumbnail";
      }
      EXPECT_EQ(Drawn(&ImageAccess::DrawImage, path, engine, c.userTurns), c.shown) << "drawn";
      EXPECT_EQ(Drawn(&ImageAccess::PrintImage, path, engine, c.userTurns), c.shown) << "printed";
      EXPECT_EQ(Converted(path, engine, c.userTurns), c.shown) << "converted";
    }
  }
}

}  // namespace

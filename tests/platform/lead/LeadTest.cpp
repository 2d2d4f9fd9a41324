/*
 * Writes small pictures with known colours into a temporary folder, reads them back through the
 * bitmap, file and paint classes, and checks size, depth, resolution and single pixels. Most
 * checks rest on the quadrant picture: its corners differ in colour, so a turn or a misplaced
 * paint shows up in one probe. Each test needs the libraries loaded first, which the fixture does
 * before the body runs and undoes afterwards. The later tests cover reading at a reduced size,
 * where the result must still cover the requested target.
 */
#include "platform/gdi/MemoryDC.h"
#include "platform/lead/LBitmapBase.h"
#include "platform/lead/LFile.h"
#include "platform/lead/LPaint.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "tools/fixtures/LargePictures.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the libraries are loaded and dir_ is
// created anew every time and no test sees another's files.
class LeadTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on libraries that did
  // not load.
  void SetUp() override { ASSERT_EQ(LBase::LoadLibraries(LT_ALL_LEADLIB, 255), SUCCESS); }
  void TearDown() override { LBase::UnloadLibraries(LT_ALL_LEADLIB, 255); }
  // Opens the file anew on each call. The result code leaves only through the optional pointer; a
  // caller that expects a failure must pass it, because the returned struct alone does not tell.
  FILEINFO InfoOf(const QString& path, L_INT* result = nullptr) {
    LFile file;
    file.SetFileName(path);
    FILEINFO info;
    const L_INT answer = file.GetInfo(&info);
    if (result) *result = answer;
    return info;
  }
  QString dir_ = testenv::MakeTempDir("lead");
};

// The three pages differ in size and the deep file in sample width, so each field is checked
// against a file that sets it apart.
TEST_F(LeadTest, FileInformationReportsPagesDepthAndOrder) {
  const QString pages = dir_ + "/pages.tif", deep = dir_ + "/deep.tif", jpeg = dir_ + "/one.jpg";
  ASSERT_TRUE(fixtures::WriteTiff(pages, {fixtures::SolidPicture(8, 8, Qt::red), fixtures::SolidPicture(9, 9, Qt::green),
                                          fixtures::SolidPicture(10, 10, Qt::blue)}));
  fixtures::PictureOptions sixteen;
  sixteen.tiffBitsPerSample = 16;
  ASSERT_TRUE(fixtures::WriteTiff(deep, {fixtures::SolidPicture(8, 8, Qt::red)}, sixteen));
  ASSERT_TRUE(fixtures::WriteJpeg(jpeg, fixtures::QuadrantPicture(12, 10)));
  EXPECT_EQ(InfoOf(pages).TotalPages, 3);
  EXPECT_EQ(InfoOf(pages).BitsPerPixel, 24);
  // Three samples of 16 bits make 48 bits per pixel, where the 8-bit pages above give 3 x 8 = 24.
  EXPECT_EQ(InfoOf(deep).BitsPerPixel, 48);
  EXPECT_EQ(InfoOf(deep).Order, ORDER_BGR);
  EXPECT_EQ(InfoOf(jpeg).TotalPages, 1);
  L_INT result = SUCCESS;
  InfoOf(dir_ + "/missing.tif", &result);
  EXPECT_NE(result, SUCCESS);
}

TEST_F(LeadTest, ListLoadsTheChosenPage) {
  const QString path = dir_ + "/pages.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::SolidPicture(8, 8, Qt::red), fixtures::SolidPicture(9, 9, Qt::green),
                                         fixtures::SolidPicture(10, 11, Qt::blue)}));
  LBitmapList list;
  // The 0 asks for no particular depth, so the pages keep the one they have in the file.
  ASSERT_EQ(list.Load(path, 0, ORDER_BGR), SUCCESS);
  LBitmapBase bitmap;
  // Items count from 0: index 2 is the third page, the blue one of 10 x 11, and index 3 is already
  // past the end and must fail.
  ASSERT_EQ(list.GetItem(2, &bitmap), SUCCESS);
  EXPECT_EQ(bitmap.GetWidth(), 10);
  EXPECT_EQ(bitmap.GetHeight(), 11);
  EXPECT_EQ(bitmap.Render().pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_NE(list.GetItem(3, &bitmap), SUCCESS);
}

TEST_F(LeadTest, RotateTurnsTheWholePictureClockwise) {
  const QString path = dir_ + "/quad.tif";
  fixtures::PictureOptions options;
  // The two resolutions differ on purpose, since a quarter turn has to swap them along with width
  // and height.
  options.xDpi = 300;
  options.yDpi = 100;
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(40, 20)}, options));
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(path, 24, ORDER_BGRORGRAY), SUCCESS);
  EXPECT_EQ(bitmap.GetXResolution(), 300);
  // Angles are in hundredths of a degree, positive being clockwise: 9000 is a quarter turn. It
  // makes 40 x 20 into 20 x 40, and the horizontal resolution becomes the former vertical one,
  // 100.
  ASSERT_EQ(bitmap.Rotate(9000, ROTATE_RESIZE, 0), SUCCESS);
  EXPECT_EQ(bitmap.GetWidth(), 20);
  EXPECT_EQ(bitmap.GetHeight(), 40);
  EXPECT_EQ(bitmap.GetXResolution(), 100);
  EXPECT_EQ(bitmap.Render().pixel(19, 0), qRgb(255, 0, 0));  // top-left went to top-right
  // 4500 would be 45 degrees, which is refused with an error code.
  EXPECT_EQ(bitmap.Rotate(4500), ERROR_INV_PARAMETER);
}

TEST_F(LeadTest, APictureTurnedAndSavedIsNotTurnedAgainByItsSourceOrientation) {
  const QString source = dir_ + "/orientation6.jpg";
  fixtures::PictureOptions options;
  options.orientation = 6;
  ASSERT_TRUE(fixtures::WriteJpeg(source, fixtures::QuadrantPicture(40, 20), options));
  // Confirms with Qt's own reader that the source really carries the orientation; without it the
  // checks below would pass for a picture that was never turned.
  ASSERT_EQ(QImageReader(source).transformation(), QImageIOHandler::TransformationRotate90);
  // Loaded upright by its orientation (20 x 40, the top-left quadrant at the top right), then
  // half a turn: the top-left quadrant stands at the bottom left.
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(source), SUCCESS);
  ASSERT_EQ(QSize(bitmap.GetWidth(), bitmap.GetHeight()), QSize(20, 40));
  ASSERT_EQ(bitmap.Rotate(18000), SUCCESS);
  // Both formats are tried because each stores orientation its own way, JPEG in Exif data and TIFF
  // in a tag.
  for (const auto& [name, format] : {std::pair{"upright.jpg", FILE_JPEG}, std::pair{"upright.tif", FILE_TIF}}) {
    const QString saved = dir_ + "/" + name;
    ASSERT_EQ(bitmap.Save(saved, format, 24, 2), SUCCESS);
    QImageReader reader(saved);
    EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone) << name;
    // Lets the reader apply whatever orientation the saved file claims. If the source's 6 were
    // still there, the 20 x 40 picture would come out as 40 x 20 and fail the size check.
    reader.setAutoTransform(true);
    const QImage seen = reader.read();
    ASSERT_EQ(seen.size(), QSize(20, 40)) << name;
    // A threshold instead of an exact colour, because JPEG compression shifts the values slightly.
    EXPECT_GT(qRed(seen.pixel(5, 35)), 200) << name;
  }
}

TEST_F(LeadTest, PaintsIntoTheDestinationRectangle) {
  const QString path = dir_ + "/quad.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(100, 100)}));
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(path), SUCCESS);
  bitmap.SetDstRect({10, 10, 30, 30});
  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(40, 40));
  LPaint paint;
  paint.SetBitmap(&bitmap);
  paint.SetDC(&dc);
  ASSERT_EQ(paint.PaintDC(SRCCOPY), SUCCESS);
  // A point outside the destination rectangle must keep the black of the new surface; the next two
  // fall into the top-left and bottom-right quadrants of the scaled picture.
  EXPECT_EQ(dc.Surface()->pixel(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(dc.Surface()->pixel(12, 12), qRgb(255, 0, 0));
  EXPECT_EQ(dc.Surface()->pixel(27, 27), qRgb(255, 255, 255));
}

TEST_F(LeadTest, SavesJpegWithQualityFactorAndDeepTiff) {
  const QString source = dir_ + "/deep.tif", fine = dir_ + "/fine.jpg", coarse = dir_ + "/coarse.jpg",
                copy = dir_ + "/copy.tif";
  fixtures::PictureOptions sixteen;
  sixteen.tiffBitsPerSample = 16;
  ASSERT_TRUE(fixtures::WriteTiff(source, {fixtures::QuadrantPicture(64, 64)}, sixteen));
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(source, 0), SUCCESS);
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 48);
  // The last argument is a quality factor that runs backwards: 2 is nearly lossless and gives the
  // larger file, 255 compresses hardest.
  ASSERT_EQ(bitmap.Save(fine, FILE_JPEG, 24, 2), SUCCESS);
  ASSERT_EQ(bitmap.Save(coarse, FILE_JPEG, 24, 255), SUCCESS);
  EXPECT_GT(QFileInfo(fine).size(), QFileInfo(coarse).size());
  // Depth 0 keeps the bitmap's own 48 bits, whereas the JPEGs above had to go down to 24.
  ASSERT_EQ(bitmap.Save(copy, FILE_TIF, 0, 4), SUCCESS);
  EXPECT_EQ(InfoOf(copy).BitsPerPixel, 48);
}

TEST_F(LeadTest, DibRoundTripKeepsPixels) {
  const QString path = dir_ + "/quad.tif";
  // The odd width matters because DIB rows are padded to a multiple of four bytes: at 24 bits, 5
  // pixels take 15 bytes and the row 16. Ignoring the padding would shear the picture.
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(5, 3)}));
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(path), SUCCESS);
  auto dib = bitmap.ConvertToDIB(0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->Width(), 5);
  LBitmapBase rebuilt;
  ASSERT_EQ(rebuilt.ConvertFromDIB(&dib->Header(), dib->StoredRow(0)), SUCCESS);
  EXPECT_EQ(rebuilt.Render(), fixtures::QuadrantPicture(5, 3));
}

// The header is read whatever it claims; the pixels of a picture past the decode budget are
// refused before any is decoded.
TEST_F(LeadTest, MeasuresHugeHeadersButRefusesToDecodeThem) {
  const QString path = dir_ + "/huge.tif";
  ASSERT_TRUE(fixtures::WriteHugeTiffHeader(path, 100000, 100000));
  ASSERT_EQ(QImageReader(path).size(), QSize(100000, 100000));  // a header other readers take
  LBitmapBase bitmap;
  // Loading succeeds on the header alone. Only Render and ConvertToDIB need the pixels,
  // 10,000,000,000 of them here, and they answer with a null result.
  ASSERT_EQ(bitmap.Load(path), SUCCESS);
  EXPECT_EQ(bitmap.GetWidth(), 100000);
  EXPECT_TRUE(bitmap.Render().isNull());
  // A small output does not help: the limit applies to the picture being decoded, not to the size
  // asked for.
  EXPECT_TRUE(bitmap.Render(QSize(100, 100)).isNull());
  EXPECT_EQ(bitmap.ConvertToDIB(), nullptr);
}

TEST_F(LeadTest, LoadsJpegAtAReducedScaleThatStillCoversTheTarget) {
  const QString path = dir_ + "/large.jpg";
  fixtures::PictureOptions options;
  options.xDpi = options.yDpi = 300;
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(1600, 1200), options));
  LBitmapBase bitmap;
  // At 1/8 the picture is 200 x 150, which just covers 180 x 150.
  ASSERT_EQ(bitmap.LoadForSize(path, QSize(180, 150)), SUCCESS);
  EXPECT_EQ(bitmap.GetWidth(), 200);
  EXPECT_EQ(bitmap.GetHeight(), 150);
  EXPECT_EQ(bitmap.GetXResolution(), 38);  // 300 dpi ÷ 8: the physical size stays
  // Half size would be 800 wide, less than the 1000 wanted, so the full picture is read. Using the
  // same bitmap again also shows that a load starts from the file and not from the reduced
  // picture.
  ASSERT_EQ(bitmap.LoadForSize(path, QSize(1000, 100)), SUCCESS);
  EXPECT_EQ(bitmap.GetWidth(), 1600);
}

// A TIFF without reduced levels is reduced as it streams, to the smallest size that still
// covers the target, at 8 or 16 bits; its physical size stays.
TEST_F(LeadTest, ReducesATiffWithoutLevelsToTheSizeThatCoversTheTarget) {
  struct Case {
    int bitsPerSample;
    L_INT bitsPerPixel;
    L_INT expectedBitsPerPixel;
  };
  // A requested depth of 24 brings 16-bit samples down to 8 bits, while 0 keeps them, so only the
  // last case expects 48.
  for (const Case& c : {Case{8, 24, 24}, Case{16, 24, 24}, Case{16, 0, 48}}) {
    SCOPED_TRACE(c.bitsPerSample);
    const QString path = dir_ + QString("/strips-%1.tif").arg(c.bitsPerSample);
    fixtures::PictureOptions options;
    options.xDpi = options.yDpi = 300;
    options.tiffBitsPerSample = c.bitsPerSample;
    options.tiffCompressed = true;
    // 1200 rows in strips of 64 make 18 full strips and a last one of 48 rows, so the reduction
    // has to carry on across strip borders.
    options.tiffRowsPerStrip = 64;
    ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(1600, 1200)}, options));
    LBitmapBase bitmap;
    ASSERT_EQ(bitmap.LoadForSize(path, QSize(180, 150), c.bitsPerPixel), SUCCESS);
    EXPECT_EQ(bitmap.GetWidth(), 200);
    EXPECT_EQ(bitmap.GetHeight(), 150);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), c.expectedBitsPerPixel);
    EXPECT_EQ(bitmap.GetXResolution(), 38);  // 300 dpi × 1/8
    EXPECT_EQ(fixtures::QuadrantsOf(bitmap.Render()), fixtures::kUpright);
    ASSERT_EQ(bitmap.LoadForSize(path, QSize(1000, 100), c.bitsPerPixel), SUCCESS);
    EXPECT_EQ(bitmap.GetWidth(), 1600);  // more than half the picture: read as it is
  }
}

}  // namespace

namespace {

// Every way of reading a picture for a smaller target holds it upright by the orientation of
// its page, and reads no less than the upright target needs: a JPEG at a reduced scale, a TIFF
// reduced as it streams, and a TIFF's reduced level (which carries no orientation of its own).
TEST_F(LeadTest, AReducedReadStandsUprightByThePagesOrientationAndCoversTheTarget) {
  fixtures::PictureOptions options;
  options.orientation = 6;
  const QString jpeg = dir_ + "/turned.jpg", streamed = dir_ + "/turned-strips.tif", levels = dir_ + "/turned-levels.tif";
  ASSERT_TRUE(fixtures::WriteJpeg(jpeg, fixtures::QuadrantPicture(1600, 1200), options));
  options.tiffRowsPerStrip = 64;
  ASSERT_TRUE(fixtures::WriteTiff(streamed, {fixtures::QuadrantPicture(1600, 1200)}, options));
  fixtures::FlatTiff flat;
  flat.width = 3000;
  flat.height = 1000;
  flat.reducedLevels = true;
  flat.orientation = 6;
  ASSERT_TRUE(fixtures::WriteFlatTiff(levels, flat));
  struct Case {
    QString path;
    QSize target, expected;
  };
  // Targets and expected sizes are upright ones. The stored 1600 x 1200 stands as 1200 x 1600, and
  // 1/8 of it is 150 x 200. The stored 3000 x 1000 stands as 1000 x 3000; 1/8 gives 125 x 375,
  // while 1/16 would be only 62 wide and miss the target of 100.
  for (const Case& c : {Case{jpeg, {150, 180}, {150, 200}}, Case{streamed, {150, 180}, {150, 200}},
                        Case{levels, {100, 300}, {125, 375}}}) {
    SCOPED_TRACE(c.path.toStdString());
    LBitmapBase bitmap;
    ASSERT_EQ(bitmap.LoadForSize(c.path, c.target), SUCCESS);
    EXPECT_EQ(QSize(bitmap.GetWidth(), bitmap.GetHeight()), c.expected);
    if (c.path != levels) {  // a flat colour shows no turn
      EXPECT_EQ(fixtures::QuadrantsOf(bitmap.Render()), fixtures::kTurnedOnce);
    }
  }
}

}  // namespace

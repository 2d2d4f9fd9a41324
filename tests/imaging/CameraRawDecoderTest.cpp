// The camera RAW decoder through the image facade: measuring, drawing, printing, thumbnails,
// conversion and shooting information of RAW files and camera JPEGs.
#include "imaging/CameraFlashCode.h"
#include "imaging/CameraRawDecoder.h"
#include "imaging/ImageAccess.h"
#include "imaging/RawCanvas.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using Quadrants = std::array<int, 4>;

// The code and not the extension selects the reader. The same JPEG can be asked for with code 2,
// which draws only an embedded thumbnail, or with code 3, which draws the picture itself.
constexpr uint16_t kCodeKd2 = 1, kCodeCameraJpeg = 2, kCodeSecondEngineJpeg = 3, kCodeKdr = 8;

// Tags are given by their Exif numbers, and the rationals are kept unreduced, such as 28/10 and
// 173/10, so that tests can check both the stored halves and the text made from them. Subject
// distance is left out on purpose of the list: the reader must then answer "Unknown".
std::vector<ExifTag> ShootingTags() {
  return {Rational(33434, 1, 125), Rational(33437, 28, 10), Rational(37386, 173, 10), SRational(37380, -2, 3),
          Short(34855, 400), Ascii(36867, "2026:06:21 21:14:05"), Short(34850, 3), Short(37383, 5),
          Short(37384, 0), Short(41987, 0), Short(37385, 16), Ascii(33432, "Alex Example")};
}

// What exiftool reads from a file, as numbers (-n).
QString ExifToolValue(const QString& path, const QString& tag) {
  QProcess exiftool;
  exiftool.start("exiftool", {"-n", "-s3", "-" + tag, path});
  // This text equals no expected value, so a tool that is absent or hangs fails the comparison
  // with a readable reason. The -s3 option prints the bare value without the tag's name.
  if (!exiftool.waitForFinished(30000)) return "<exiftool did not finish>";
  return QString::fromUtf8(exiftool.readAllStandardOutput()).trimmed();
}

class CameraRawTest : public ::testing::Test {
 protected:
  // The expected texts, such as "Aperture priority", are the English ones, so the resources must
  // be in place before any information is read.
  void SetUp() override { imagingtest::UseEnglishResources(); }

  // The orientation is only a property in the file: the stored pixels are the same upright
  // quadrants for every value, so any turn seen in a drawing was made by the reader. The thumbnail
  // is stored upright in the same way.
  QString WriteQuadrantRaw(const QString& name, int orientation) {
    RawOptions options;
    options.orientation = orientation;
    options.thumbnail = QuadrantPicture(40, 30);
    options.exif = ShootingTags();
    const QString path = dir_ + "/" + name;
    // EXPECT is used because ASSERT returns without a value and works only in void functions. A
    // failed write is therefore reported, but the test goes on.
    EXPECT_TRUE(WriteRaw(path, QuadrantPicture(64, 48), options));
    return path;
  }

  QString dir_ = testenv::MakeTempDir("camera-raw");
  ImageAccess access_;
  // This refers to the decoder that access_ uses, so a setting made here also affects draws
  // through the facade. It must be declared after access_, because members are initialised in
  // order of declaration.
  CameraRawDecoder& raw_ = *access_.CameraRaw();
};

TEST_F(CameraRawTest, MeasuresTheSensorAt72DpiWithItsSidesExchangedByTheOrientation) {
  // Sizes are in tenths of a millimetre, 254 to the inch: 3888 / 72 * 254 = 13716 and 2592 / 72 *
  // 254 = 9144. Orientation 6 is a quarter turn, so the two change places.
  for (const auto& [orientation, expected] : {std::pair{1, RECT{0, 0, 13716, 9144}}, {6, RECT{0, 0, 9144, 13716}}}) {
    SCOPED_TRACE(orientation);
    RawOptions options;
    options.orientation = orientation;
    options.previewScale = 16;
    const QString path = dir_ + QString("/large-%1.kdr").arg(orientation);
    ASSERT_TRUE(WriteRaw(path, SolidPicture(3888, 2592, Qt::darkGreen), options));
    EXPECT_EQ(access_.GetPhysicalSize(path, kCodeKdr, 0), expected);
    EXPECT_EQ(access_.GetPhysicalSizeWithFallback(path, kCodeKdr), TRUE);
    EXPECT_EQ(access_.GetPageCount(path, kCodeKdr), 1);
  }
}

TEST_F(CameraRawTest, DrawTurnsByTheOrientationPropertyAndTheUserTurns) {
  // Orientations 6, 3 and 8 stand for one, two and three clockwise quarter turns, and the user's
  // turns are added modulo 4. Orientation 6 with 3 turns gives 1 + 3 = 4, which is upright again.
  struct Case {
    int orientation, requestedTurns;
    Quadrants expected;
  } cases[] = {
      {1, 0, kUpright},    {1, 1, kTurnedOnce}, {6, 0, kTurnedOnce},  {6, 3, kUpright},
      {3, 0, kTurnedTwice}, {8, 1, kUpright},   {0, 1, kTurnedOnce},  // no orientation: the user's turn alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " turns " << c.requestedTurns);
    const QString path = WriteQuadrantRaw(QString("turn-%1-%2.kd2").arg(c.orientation).arg(c.requestedTurns),
                                          c.orientation);
    imagingtest::BackBuffer buffer(64, 64);
    DrawRequest request = imagingtest::RequestFor(path, buffer.dc, kCodeKd2, 64, 64);
    request.quarterTurns = c.requestedTurns;
    EXPECT_EQ(access_.DrawImage(request), TRUE);
    EXPECT_EQ(buffer.QuadrantsIn({0, 0, 64, 64}), c.expected);
  }
}

// Pixels of the drawn quadrant picture that show another quadrant's colour than their own,
// leaving out a band `band` pixels wide along the midlines, where the quadrants meet, and along
// the edges, where a development may mix in what lies beyond the sensor's last whole pixels.
int StrayPixels(const imagingtest::BackBuffer& buffer, QSize drawn, int band) {
  // Doubling the distance to the midline keeps it in whole numbers for odd and even lengths. With
  // length 100 and band 4, pixels 46 to 53 lie in the middle band, and 0 to 3 and 96 to 99 in the
  // edge bands.
  const auto inBand = [band](int at, int length) {
    return std::abs(2 * at + 1 - length) <= 2 * band || at < band || at >= length - band;
  };
  int stray = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (inBand(x, drawn.width()) || inBand(y, drawn.height())) continue;
      // Quadrants are numbered by rows: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
      if (buffer.QuadrantAt(x, y) != (y >= drawn.height() / 2 ? 2 : 0) + (x >= drawn.width() / 2 ? 1 : 0)) ++stray;
    }
  }
  return stray;
}

// The development lands in the canvas's padded rows and is drawn at the canvas's own size,
// shrunk and grown: every pixel keeps its quadrant's colour. An odd side makes the half-size
// development one pixel larger than the canvas.
TEST_F(CameraRawTest, DrawShowsEveryPixelOfTheSceneWhateverThePaddingAndTheStretch) {
  // The scenes differ in the padding of their half-size rows: 35 pixels take 105 bytes and need 3
  // more, 45 pixels take 135 and need 1. The odd scene of 71 x 49 rounds down to a canvas of 35 x
  // 24.
  for (const QSize scene : {QSize(70, 48), QSize(90, 64), QSize(71, 49)}) {
    const QString path = dir_ + QString("/scene-%1x%2.kd2").arg(scene.width()).arg(scene.height());
    ASSERT_TRUE(WriteRaw(path, QuadrantPicture(scene.width(), scene.height())));
    const QSize canvas(scene.width() / 2, scene.height() / 2);
    for (const QSize drawn : {canvas, QSize(16, 12), QSize(100, 80)}) {
      SCOPED_TRACE(testing::Message() << "scene " << scene.width() << "x" << scene.height() << " drawn "
                                      << drawn.width() << "x" << drawn.height());
      imagingtest::BackBuffer buffer(drawn.width(), drawn.height());
      EXPECT_EQ(access_.DrawImage(imagingtest::RequestFor(path, buffer.dc, kCodeKd2, drawn.width(), drawn.height())),
                TRUE);
      // A canvas pixel that mixes two quadrants grows with the stretch.
      const int grown = (std::max(drawn.width() / canvas.width(), drawn.height() / canvas.height()) + 1);
      // For a 35 x 24 canvas drawn at 100 x 80 the whole-number ratios are 2 and 3, so grown is 4
      // and the band 8 pixels. At the canvas's own size the band is 4, and when shrunk to 16 x 12
      // it is 2, which still leaves pixels to check in each quadrant.
      EXPECT_EQ(StrayPixels(buffer, drawn, 2 * grown), 0);
    }
  }
}

TEST_F(CameraRawTest, PrintDevelopsEveryPixelAndReportsProgressUpTo100) {
  const QString path = WriteQuadrantRaw("print.kd2", 1);
  std::vector<int> reported;
  // The callback holds a reference to a local list, so it may only run while this test's body
  // does.
  access_.SetPrintProgress([&reported](int percent) { reported.push_back(percent); });
  imagingtest::BackBuffer page(128, 96);
  EXPECT_EQ(access_.PrintImage(imagingtest::RequestFor(path, page.dc, kCodeKd2, 128, 96)), TRUE);
  EXPECT_EQ(page.QuadrantsIn({0, 0, 128, 96}), kUpright);
  // This has to stop the test when nothing was reported, because back() on an empty vector is
  // undefined.
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 100);
  for (int percent : reported) EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
}

// Cut inside its sensor data the file still measures, but cannot be developed: the canvas is
// drawn mid grey and the draw answers 0, so the preview shows its failure view and the print
// job names the picture instead of printing a grey page as done.
TEST_F(CameraRawTest, ADevelopmentThatFailsDrawsGreyAndAnswers0) {
  const QString path = WriteQuadrantRaw("cut.kd2", 1);
  ASSERT_TRUE(TruncateFile(path, QFileInfo(path).size() - 2000));
  EXPECT_FALSE(access_.GetPhysicalSize(path, kCodeKd2, 0).IsEmpty());
  imagingtest::BackBuffer screen(64, 64), page(64, 64);
  EXPECT_EQ(access_.DrawImage(imagingtest::RequestFor(path, screen.dc, kCodeKd2, 64, 64)), FALSE);
  EXPECT_EQ(access_.PrintImage(imagingtest::RequestFor(path, page.dc, kCodeKd2, 64, 64)), FALSE);
  // The buffers start black, so grey proves that the canvas was drawn although the answer was 0.
  // Callers must go by the answer and not by whether something was painted.
  EXPECT_EQ(screen.At(32, 32), qRgb(128, 128, 128));
  EXPECT_EQ(page.At(32, 32), qRgb(128, 128, 128));
}

TEST_F(CameraRawTest, CorrectionGoesThroughTheInstalledCopyMakerAndAnswers0WithoutOne) {
  const QString path = WriteQuadrantRaw("correct.kd2", 6);
  imagingtest::BackBuffer buffer(64, 64);
  DrawRequest request = imagingtest::RequestFor(path, buffer.dc, kCodeKd2, 64, 64);
  request.flags = kDrawWithCorrection;
  // Until the document can make corrected copies, nothing is installed: the branch fails.
  EXPECT_EQ(access_.DrawImage(request), FALSE);

  const QString copy = dir_ + "/corrected-copy.jpg";
  // The maker stands in for the document: it rewrites the request in place to name the copy, the
  // code that reads it and the turns still to be made. All three must change together, since the
  // copy is a JPEG and no longer a RAW file.
  raw_.SetCorrectedCopyMaker([&](DrawRequest& rewritten) {
    PictureTransform turns;
    if (!raw_.ConvertRaw(rewritten.path, copy, &turns, 0, 8)) return false;
    rewritten.path = copy;
    rewritten.decoderCode = kCodeSecondEngineJpeg;
    rewritten.quarterTurns = turns.quarterTurns;
    return true;
  });
  EXPECT_EQ(access_.DrawImage(request), TRUE);
  // Orientation 6 is applied exactly once. The copy keeps the sensor's pixels and is marked
  // upright, so the one turn comes from the rewritten request; a copy that kept orientation 6
  // could be turned twice.
  EXPECT_EQ(buffer.QuadrantsIn({0, 0, 64, 64}), kTurnedOnce);
  // The maker does not delete its copy and neither does this test, so the draw itself removes the
  // file once it is done with it.
  EXPECT_FALSE(QFile::exists(copy));  // the temporary copy is gone
}

TEST_F(CameraRawTest, RawThumbnailIsTheEmbeddedPreviewTurnedByTheOrientation) {
  for (const auto& [orientation, expected] : {std::pair{1, kUpright}, {6, kTurnedOnce}}) {
    SCOPED_TRACE(orientation);
    // The user's turns are not set here, so the turn expected for orientation 6 comes from the
    // file alone, although the preview's own pixels are stored upright.
    const QString path = WriteQuadrantRaw(QString("thumb-%1.kd2").arg(orientation), orientation);
    imagingtest::BackBuffer cell(80, 80);
    EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(path, cell.dc, kCodeKd2, 80, 80)), TRUE);
    EXPECT_EQ(cell.QuadrantsIn({0, 0, 80, 80}), expected);
  }
}

// The main picture is plain grey: quadrant colours can only come from the embedded thumbnail.
TEST_F(CameraRawTest, CameraJpegThumbnailIsTheEmbeddedOneWhenItLiesLikeTheCell) {
  const QImage grey = SolidPicture(400, 300, Qt::gray);
  const QString landscape = dir_ + "/landscape.jpg", portrait = dir_ + "/portrait.jpg", bare = dir_ + "/bare.jpg";
  ASSERT_TRUE(WriteCameraJpeg(landscape, grey, QuadrantPicture(160, 120)));
  ASSERT_TRUE(WriteCameraJpeg(portrait, grey, QuadrantPicture(120, 160)));
  ASSERT_TRUE(WriteJpeg(bare, grey));

  imagingtest::BackBuffer wideCell(160, 120);
  EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(landscape, wideCell.dc, kCodeCameraJpeg, 160, 120)), TRUE);
  EXPECT_EQ(wideCell.QuadrantsIn({0, 0, 160, 120}), kUpright);

  imagingtest::BackBuffer tallCell(120, 160);
  EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(portrait, tallCell.dc, kCodeCameraJpeg, 120, 160)), TRUE);
  EXPECT_EQ(tallCell.QuadrantsIn({0, 0, 120, 160}), kUpright);

  // A portrait thumbnail in a landscape cell, or none at all: refused, and the next code draws
  // the picture itself.
  for (const QString& path : {portrait, bare}) {
    SCOPED_TRACE(path.toStdString());
    imagingtest::BackBuffer cell(160, 120);
    // Code 2 refuses and does not fall back by itself. The caller has to ask again with another
    // code, as the next line does with the same cell.
    EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(path, cell.dc, kCodeCameraJpeg, 160, 120)), FALSE);
    EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(path, cell.dc, kCodeSecondEngineJpeg, 160, 120)), TRUE);
    // Grey has equal channels, so comparing red is enough to tell it from the black of an
    // unpainted cell.
    EXPECT_EQ(QColor(cell.At(80, 60)).red(), QColor(Qt::gray).red()) << "the grey picture itself";
  }
}

TEST_F(CameraRawTest, ConvertRawReportsTheOrientationsTurnsAndWritesAnUprightOrientation) {
  const QString source = WriteQuadrantRaw("convert.kdr", 8);
  const QString jpeg = dir_ + "/converted.jpg", tiff16 = dir_ + "/converted.tif";
  PictureTransform turns;
  // Orientation 8 needs three clockwise quarter turns, and they are reported to the caller instead
  // of being applied. A caller that ignores them shows the picture lying on its side, because the
  // file written says orientation 1.
  ASSERT_EQ(raw_.ConvertRaw(source, jpeg, &turns, 0, 8), TRUE);
  EXPECT_EQ(turns, PictureTransform(3));
  EXPECT_EQ(ExifToolValue(jpeg, "Orientation"), "1");
  EXPECT_EQ(ExifToolValue(jpeg, "Model"), "Zarno ZX-1");
  // The shooting properties are carried over to the copy: 1/125 second is 0.008 as a number.
  EXPECT_EQ(ExifToolValue(jpeg, "ExposureTime"), "0.008");
  // The pixels stay as the sensor stored them; the caller turns them by the reported turns.
  imagingtest::BackBuffer buffer(64, 48);
  buffer.dc.Surface()->fill(Qt::black);
  QImage converted(jpeg);
  ASSERT_EQ(converted.size(), QSize(64, 48));
  buffer.dc.StretchImage(converted, {0, 0, 64, 48}, {0, 0, 64, 48}, COLORONCOLOR);
  EXPECT_EQ(buffer.QuadrantsIn({0, 0, 64, 48}), kUpright);

  // The turns are optional, so a null pointer is accepted. Selector 2 writes a TIFF with 16 bits
  // per channel, where selector 0 wrote a JPEG.
  ASSERT_EQ(raw_.ConvertRaw(source, tiff16, nullptr, 2, 8), TRUE);
  EXPECT_EQ(ExifToolValue(tiff16, "BitsPerSample"), "16 16 16");
  EXPECT_EQ(ExifToolValue(tiff16, "Orientation"), "1");
}

TEST_F(CameraRawTest, AFailedConversionLeavesTheTargetAsItWas) {
  const QString broken = dir_ + "/broken.kd2", target = dir_ + "/kept.jpg";
  ASSERT_TRUE(WriteBytes(broken, "II*\0not a camera file"));
  ASSERT_TRUE(WriteBytes(target, "earlier copy"));
  // The starting value is deliberately not the default, so that a failed conversion which reset or
  // overwrote the turns would be noticed.
  PictureTransform turns(true, 2);
  EXPECT_EQ(raw_.ConvertRaw(broken, target, &turns, 0, 8), FALSE);
  EXPECT_EQ(turns, PictureTransform(true, 2));
  EXPECT_EQ(testenv::ReadTextFile(target), "earlier copy");
  // The two files are the broken source and the kept target. Hidden files are counted too, so a
  // temporary under a hidden name would show. This must come before the next line, which writes a
  // third file into the folder.
  EXPECT_EQ(QDir(dir_).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left behind
  // The source is sound this time, so only the selector can be the cause of the refusal.
  EXPECT_EQ(raw_.ConvertRaw(WriteQuadrantRaw("fine.kd2", 1), target, &turns, 3, 8), FALSE);  // no such selector
}

TEST(RawCanvas, RowsArePaddedToFourBytesAndStoredBlueGreenRed) {
  // A row of 5 pixels takes 15 bytes and is padded by 1 to 16, 8 pixels take 24 and need none, and
  // 6 pixels take 18 and are padded by 2 to 20.
  for (const auto& [width, padding] : {std::pair{5, 1}, {8, 0}, {6, 2}}) {
    RawCanvas canvas(width, 2);
    ASSERT_TRUE(canvas.IsValid());
    EXPECT_EQ(canvas.RowPadding(), padding) << width;
    EXPECT_EQ(canvas.Row(1) - canvas.Row(0), 3 * width + padding);
    EXPECT_EQ(canvas.Row(0)[0], 128);  // starts mid grey
  }
  RawCanvas canvas(5, 1);
  // The source rows are packed without padding, 15 bytes for 5 pixels. Only the first and last
  // pixels have colour, which checks the swap of red and blue at both ends of the row.
  const uint8_t rgb[15] = {10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 50, 60};
  canvas.CopyRgbRows(5, 1, rgb);
  EXPECT_EQ((std::array<int, 3>{canvas.Row(0)[0], canvas.Row(0)[1], canvas.Row(0)[2]}),
            (std::array<int, 3>{30, 20, 10}));
  EXPECT_EQ((std::array<int, 3>{canvas.Row(0)[12], canvas.Row(0)[13], canvas.Row(0)[14]}),
            (std::array<int, 3>{60, 50, 40}));
  // Copying by the canvas's row length of 16 bytes would read past the 15 source bytes and
  // overwrite this one.
  EXPECT_EQ(canvas.Row(0)[15], 128);  // the padding byte is left alone
}

TEST(RawCanvas, BlitRotatedTurnsClockwisePixelForPixel) {
  RawCanvas canvas(3, 2);
  const uint8_t rgb[18] = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0};  // red top-left, green bottom-right
  canvas.CopyRgbRows(3, 2, rgb);
  // One clockwise turn of the 3 x 2 canvas gives a 2 x 3 picture in which the pixel at (x, y)
  // moves to (1 - y, x): red goes from (0, 0) to (1, 0) and green from (2, 1) to (0, 2). Two
  // marked corners are enough to tell a turn from a mirror image.
  struct Case {
    int turns;
    QPoint red, green;
  } cases[] = {{0, {0, 0}, {2, 1}}, {1, {1, 0}, {0, 2}}, {2, {2, 1}, {0, 0}}, {3, {0, 2}, {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    imagingtest::BackBuffer buffer(4, 4);
    EXPECT_TRUE(canvas.BlitRotated(buffer.dc, 0, 0, c.turns));
    EXPECT_EQ(buffer.At(c.red.x(), c.red.y()), qRgb(255, 0, 0));
    EXPECT_EQ(buffer.At(c.green.x(), c.green.y()), qRgb(0, 255, 0));
  }
  imagingtest::BackBuffer untouched(4, 4);
  // Four turns are refused and not taken as none, and nothing is painted. A caller that adds turns
  // together must reduce the sum modulo 4 first.
  EXPECT_FALSE(canvas.BlitRotated(untouched.dc, 0, 0, 4));
  EXPECT_EQ(untouched.At(0, 0), qRgb(0, 0, 0));
}

TEST(CameraFlashCode, FollowsTheExposureProgram) {
  // The same flash and red-eye values give different codes under different programs: 1 and 1 give
  // 89 for program 9, 73 for program 2, 16 for program 8 and 65 for program 0. Flash 0 with
  // red-eye 1 gives 0 for each of the programs 0, 2 and 9 listed here.
  struct Case {
    int flash, redEye, program, code;
  } cases[] = {
      {0, 1, 9, 0},  {0, 0, 9, 21}, {0, 2, 9, 89}, {1, 0, 9, 25}, {1, 1, 9, 89}, {2, 0, 9, 89},
      {0, 1, 2, 0},  {1, 1, 2, 73}, {1, 0, 2, 9},  {1, 1, 8, 16}, {0, 0, 15, 32}, {0, 1, 0, 0},
      {1, 1, 0, 65}, {1, 0, 3, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CameraFlashCode(c.flash, c.redEye, c.program), c.code)
        << c.flash << " " << c.redEye << " " << c.program;
}

TEST_F(CameraRawTest, ReadRawInfoTakesTheShootingPropertiesAsStored) {
  const QString path = WriteQuadrantRaw("info.kdr", 6);
  ShootingInfo info;
  // The reader must replace what an earlier picture left in the record, so this text has to be
  // gone afterwards.
  info.widthText = "left over";
  ASSERT_EQ(access_.ReadShootingInfo(path, kCodeKdr, info), TRUE);
  EXPECT_EQ(info.make, "Zarno");
  EXPECT_EQ(info.model, "Zarno ZX-1");
  EXPECT_EQ(info.dateTaken, "2026:06:21 21:14:05");
  EXPECT_EQ(info.exposureTimeText, "1/125");
  EXPECT_EQ(std::pair(info.exposureTimeNum, info.exposureTimeDen), std::pair(1u, 125u));
  EXPECT_EQ(info.fNumberText, "F2.8");
  EXPECT_EQ(info.focalLengthText, "17.3 mm");
  EXPECT_EQ(std::pair(info.focalLengthNum, info.focalLengthDen), std::pair(173u, 10u));
  EXPECT_EQ(info.exposureBiasText, "EV -2/3");
  EXPECT_EQ(info.exposureBiasKnown, 1);
  EXPECT_EQ(info.exposureProgramText, "Aperture priority");
  EXPECT_EQ(info.meteringModeText, "Evaluative");
  EXPECT_EQ(info.lightSourceText, "Auto");
  EXPECT_EQ(info.flashText, "Did not fire");
  EXPECT_EQ(info.subjectDistanceText, "Unknown");
  EXPECT_EQ(info.isoText, "400");
  EXPECT_EQ(info.isoKnown, 1);
  // These are the sensor's sides as stored. Orientation 6 does not exchange them here, unlike in
  // GetPhysicalSize.
  EXPECT_EQ(std::pair(info.widthText, info.heightText), std::pair(QString("64"), QString("48")));
  EXPECT_EQ(info.xResolutionText, "72");
  EXPECT_EQ(info.rightsNotice, "Alex Example");

  RawOptions nameless;
  nameless.model = "";
  const QString bare = dir_ + "/nameless.kd2";
  ASSERT_TRUE(WriteRaw(bare, QuadrantPicture(16, 16), nameless));
  // The answer hangs on the model, not on whether the file could be opened, and FALSE does not
  // mean that the record is empty: make is still filled in below.
  EXPECT_EQ(access_.ReadShootingInfo(bare, kCodeKd2, info), FALSE);  // no model read
  EXPECT_EQ(info.make, "Zarno");
}

// A deep-colour TIFF whose Exif lacks the model: the camera side finds it (here in the XMP a
// raw converter left) and says so; with the model in the Exif it adds nothing and answers 0.
TEST_F(CameraRawTest, DeepColourTiffGapsAreFilledFromTheCameraSide) {
  PictureOptions options;
  options.tiffBitsPerSample = 16;
  options.exif = {Ascii(271, "Zarno"), Rational(33434, 1, 60)};
  const QString withoutModel = dir_ + "/deep-without-model.tif", withModel = dir_ + "/deep-with-model.tif";
  ASSERT_TRUE(WriteTiff(withoutModel, {QuadrantPicture(32, 24)}, options));
  ASSERT_TRUE(WriteXmpText(withoutModel, "Xmp.tiff.Model", "Zarno ZX-9"));
  // The model is added only after the first file has been written, so the order of these steps is
  // what makes the two files differ. Tag 271 is the make and 272 the model.
  options.exif.push_back(Ascii(272, "Zarno ZX-1"));
  ASSERT_TRUE(WriteTiff(withModel, {QuadrantPicture(32, 24)}, options));

  ShootingInfo info;
  EXPECT_EQ(access_.ReadShootingInfo(withoutModel, 7, info), TRUE);
  EXPECT_EQ(info.model, "Zarno ZX-9");
  EXPECT_EQ(info.exposureTimeText, "1/60");
  EXPECT_EQ(info.widthText, "32");

  // FALSE here is no failure: the record is filled all the same, and the model replaces the ZX-9
  // that the previous read left in it. Callers must not discard the record because of this answer.
  EXPECT_EQ(access_.ReadShootingInfo(withModel, 7, info), FALSE);
  EXPECT_EQ(info.model, "Zarno ZX-1");
  EXPECT_EQ(info.subjectDistanceText, "Unknown");
}

TEST_F(CameraRawTest, ProbePrintsARawFilesSizeShootingInformationAndThumbnail) {
  const QString path = WriteQuadrantRaw("probe.kd2", 6);
  QProcess probe;
  probe.start(testenv::BuildDir() + "/bin/pictavo-probe", {path});
  ASSERT_TRUE(probe.waitForFinished(60000));
  ASSERT_EQ(probe.exitCode(), 0);
  const QString out = QString::fromUtf8(probe.readAllStandardOutput());
  // The line break belongs to the searched text, so that a longer number beginning with 1 does not
  // match.
  EXPECT_TRUE(out.contains("decoder_code\t1\n")) << out.toStdString();
  // Orientation 6 exchanges the sides, and fractions are dropped: 48 / 72 * 254 = 169.3 becomes
  // 169, and 64 / 72 * 254 = 225.8 becomes 225, not 226.
  EXPECT_TRUE(out.contains("code1.physical_size\t0,0,169,225\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("code1.thumbnail\tdrawn\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("shooting.model\tZarno ZX-1\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("shooting.exposure_time\t1/125\n")) << out.toStdString();
}

}  // namespace

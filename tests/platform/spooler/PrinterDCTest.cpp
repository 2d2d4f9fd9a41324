#include "platform/colour/IccProfile.h"
#include "platform/spooler/DriverExtra.h"
#include "platform/spooler/PrinterDC.h"
#include "platform/spooler/Spooler.h"
#include "tests/printing/DefaultDevMode.h"
#include "tests/printing/VirtualPrinter.h"
#include "tools/fixtures/Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using vprinter::AsDevMode;
using vprinter::DefaultDevMode;
using vprinter::kPx4400;

QImage SolidPicture(int width, int height, QRgb colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

struct EmbeddedPicture {
  QSize size;
  QByteArray encoding;  // "jpeg" for a JPEG's own bytes, "image" for lossless pixels
  bool operator==(const EmbeddedPicture&) const = default;
};

void PrintTo(const EmbeddedPicture& picture, std::ostream* out) {
  *out << picture.size.width() << " x " << picture.size.height() << " " << picture.encoding.toStdString();
}

// "pdfimages -list": one row of columns (type, width, height, colour space, components, ...,
// encoding) for each picture the PDF embeds.
QList<QList<QByteArray>> PdfImagesList(const QString& pdf) {
  QProcess process;
  process.start("pdfimages", {"-list", pdf});
  process.waitForFinished();
  QList<QList<QByteArray>> rows;
  const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
  for (int i = 2; i < lines.size(); ++i) {
    const QList<QByteArray> columns = lines[i].simplified().split(' ');
    if (columns.size() > 8) rows.append(columns);
  }
  return rows;
}

// The pictures the PDF embeds, with their pixel sizes and encodings.
QList<EmbeddedPicture> EmbeddedPictures(const QString& pdf) {
  QList<EmbeddedPicture> pictures;
  for (const QList<QByteArray>& columns : PdfImagesList(pdf))
    pictures.append({QSize(columns[3].toInt(), columns[4].toInt()), columns[8]});
  return pictures;
}

// Each embedded picture as "type colour-space components".
QList<QByteArray> DeclaredSpaces(const QString& pdf) {
  QList<QByteArray> spaces;
  for (const QList<QByteArray>& columns : PdfImagesList(pdf)) spaces.append(columns[2] + " " + columns[5] + " " + columns[6]);
  return spaces;
}

// Prints one page on `queue` through `draw` and answers the PDF that came out of the queue.
QString PrintPage(const QString& queue, const DEVMODEW* devMode, const std::function<void(PrinterDC&)>& draw) {
  std::unique_ptr<PrinterDC> dc = CreateDCW({}, queue, {}, devMode);
  EXPECT_NE(dc, nullptr);
  if (!dc) return {};
  const int jobId = dc->StartDoc("Pictavo");
  EXPECT_GT(jobId, 0);
  EXPECT_GT(dc->StartPage(), 0);
  draw(*dc);
  EXPECT_GT(dc->EndPage(), 0);
  EXPECT_GT(dc->EndDoc(), 0);
  EXPECT_TRUE(vprinter::WaitUntilIdle(queue));
  return vprinter::JobOutputFile(queue, jobId);
}

TEST(PrinterPage, DeviceCapsFollowThePaperAndResolution) {
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  std::unique_ptr<PrinterDC> dc = CreateDCW("Zarno PX-4400", kPx4400, {}, AsDevMode(devMode));
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSY), 600);
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALWIDTH), 4961);   // 210 mm
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALHEIGHT), 7016);  // 297 mm
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETX), 71);   // 8.5 pt margins
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETY), 71);
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 4819);
  EXPECT_EQ(dc->GetDeviceCaps(VERTRES), 6874);
  EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(dc->SetMapMode(MM_TEXT), MM_TEXT);

  OptionChoices choices = ReadChoices(AsDevMode(devMode));
  choices.insert("ZRBorderless", "3");
  ASSERT_TRUE(WriteChoices(AsDevMode(devMode), choices));
  std::unique_ptr<PrinterDC> borderless = CreateDCW({}, kPx4400, {}, AsDevMode(devMode));
  ASSERT_NE(borderless, nullptr);
  EXPECT_EQ(borderless->GetDeviceCaps(PHYSICALOFFSETX), 0);
  EXPECT_EQ(borderless->GetDeviceCaps(HORZRES), 4961);

  EXPECT_EQ(CreateDCW("Brenlow B-24", kPx4400, {}, AsDevMode(devMode)), nullptr);
  EXPECT_EQ(CreateDCW({}, vprinter::kPx2400, {}, AsDevMode(devMode)), nullptr);
}

TEST(PrinterPage, DevicePixelZeroIsExactlyThePhysicalOffsetFromThePaperCorner) {
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  int offset = 0;
  // The margin is 8.5 pt, 70.83 pixels at 600 dpi; the offset the page reports is 71.
  const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [&](PrinterDC& dc) {
    offset = dc.GetDeviceCaps(PHYSICALOFFSETX);
    dc.FillRect({0, 0, 20, 20}, qRgb(0, 0, 0));
  });
  ASSERT_EQ(offset, 71);
  const QImage window = vprinter::RenderPdf(pdf, 600, QRect(60, 60, 40, 40));
  ASSERT_EQ(window.size(), QSize(40, 40));
  // Across, the edges fall on whole pixels: no pixel is partly covered. Down, the renderer
  // places the page's fractional height (7015.75 pixels) on whole rows, so a row may be an
  // eighth covered; the edge rows still belong to the rectangle.
  auto at = [&](int x, int y) { return window.pixel(x - 60, y - 60) & 0xFFFFFF; };
  EXPECT_EQ(at(70, 80), 0xFFFFFFu);
  EXPECT_EQ(at(71, 80), 0u);
  EXPECT_EQ(at(90, 80), 0u);
  EXPECT_EQ(at(91, 80), 0xFFFFFFu);
  auto grey = [&](int y) { return qGray(window.pixel(80 - 60, y - 60)); };
  EXPECT_GE(grey(70), 0xDF);
  EXPECT_LE(grey(71), 0x20);
  EXPECT_LE(grey(90), 0x20);
  EXPECT_GE(grey(91), 0xDF);
}

TEST(PrinterPage, PictureComesOutAtItsPlaceAndOwnSize) {
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  // A 3 x 2 inch picture one inch right and two inches down from the printable corner.
  const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [](PrinterDC& dc) {
    dc.StretchImage(SolidPicture(300, 200, qRgb(255, 0, 0)), {0, 0, 300, 200}, {600, 1200, 2400, 2400}, HALFTONE);
  });
  const QSizeF page = vprinter::PdfPageSize(pdf);
  EXPECT_NEAR(page.width(), 595.28, 0.01);
  EXPECT_NEAR(page.height(), 841.89, 0.01);
  EXPECT_EQ(EmbeddedPictures(pdf), (QList<EmbeddedPicture>{{QSize(300, 200), "image"}}));

  // At 60 dpi one page pixel is ten device pixels; the printable area starts at 7.1.
  const QImage rendered = vprinter::RenderPdf(pdf, 60);
  ASSERT_FALSE(rendered.isNull());
  auto isRed = [&](int x, int y) { return rendered.pixel(x, y) == qRgb(255, 0, 0); };
  EXPECT_TRUE(isRed(70, 130));
  EXPECT_TRUE(isRed(245, 245));
  EXPECT_FALSE(isRed(65, 130));
  EXPECT_FALSE(isRed(70, 125));
  EXPECT_FALSE(isRed(250, 245));
  EXPECT_FALSE(isRed(245, 250));
}

TEST(PrinterPage, TurnedPictureIsEmbeddedAsStoredAndTurnedByThePage) {
  // Left half red, right half blue; each turn drawn into 2 x 3 inches (3 x 2 when not sideways).
  QImage picture = SolidPicture(300, 200, qRgb(255, 0, 0));
  QPainter(&picture).fillRect(150, 0, 150, 200, QColor(0, 0, 255));
  struct Case {
    int quarterTurns;
    QPoint red, blue;  // at 60 dpi, where the printable area starts at 7.1
  };
  for (const Case& c : {Case{1, {60, 40}, {60, 150}}, Case{2, {170, 100}, {60, 100}}, Case{3, {60, 150}, {60, 40}}}) {
    SCOPED_TRACE(c.quarterTurns);
    const RECT dest = c.quarterTurns == 2 ? RECT{0, 0, 1800, 1200} : RECT{0, 0, 1200, 1800};
    std::vector<char> devMode = DefaultDevMode(kPx4400);
    const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [&](PrinterDC& dc) {
      dc.StretchTurnedImage(picture, c.quarterTurns, dest, HALFTONE);
    });
    EXPECT_EQ(EmbeddedPictures(pdf), (QList<EmbeddedPicture>{{QSize(300, 200), "image"}}));
    const QImage rendered = vprinter::RenderPdf(pdf, 60);
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(rendered.pixel(c.red), qRgb(255, 0, 0));
    EXPECT_EQ(rendered.pixel(c.blue), qRgb(0, 0, 255));
    EXPECT_EQ(rendered.pixel(7 + dest.right / 10 + 3, 40), qRgb(255, 255, 255));
    EXPECT_EQ(rendered.pixel(40, 7 + dest.bottom / 10 + 3), qRgb(255, 255, 255));
  }
}

TEST(PrinterPage, JpegPictureIsEmbeddedAsItsOwnBytesAtItsPlace) {
  // Left half red, right half blue; drawn over 4 x 3 inches.
  QImage picture = SolidPicture(640, 480, qRgb(255, 0, 0));
  QPainter(&picture).fillRect(320, 0, 320, 480, QColor(0, 0, 255));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(picture));
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [&](PrinterDC& dc) {
    EXPECT_TRUE(dc.PlaceJpeg(jpeg, IccProfile::Srgb(), 0, {0, 0, 2400, 1800}));
    // What a PDF could not carry as it is, or no JPEG at all, is left to the pixel path.
    EXPECT_FALSE(dc.PlaceJpeg(QByteArray("\xFF\xD8\xFF\xDA", 4) + QByteArray(64, 0), IccProfile::Srgb(), 0, {0, 0, 10, 10}));
    EXPECT_FALSE(dc.PlaceJpeg("GIF89a", IccProfile::Srgb(), 0, {0, 0, 10, 10}));
    EXPECT_FALSE(dc.PlaceJpeg(jpeg, IccProfile::Srgb(), 4, {0, 0, 10, 10}));
  });
  EXPECT_EQ(EmbeddedPictures(pdf), (QList<EmbeddedPicture>{{QSize(640, 480), "jpeg"}}));

  // At 60 dpi: the printable area starts at 7.1; the picture spans 240 x 180 page pixels, red
  // in its left half, blue in its right half, nothing beyond.
  const QImage rendered = vprinter::RenderPdf(pdf, 60);
  ASSERT_FALSE(rendered.isNull());
  auto near = [&](int x, int y, QRgb colour) {
    const QRgb pixel = rendered.pixel(x, y);
    return std::abs(qRed(pixel) - qRed(colour)) < 40 && std::abs(qGreen(pixel) - qGreen(colour)) < 40 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 40;
  };
  EXPECT_TRUE(near(20, 100, qRgb(255, 0, 0)));
  EXPECT_TRUE(near(120, 100, qRgb(255, 0, 0)));
  EXPECT_TRUE(near(135, 100, qRgb(0, 0, 255)));
  EXPECT_TRUE(near(240, 180, qRgb(0, 0, 255)));
  EXPECT_TRUE(near(252, 100, qRgb(255, 255, 255)));
  EXPECT_TRUE(near(120, 192, qRgb(255, 255, 255)));
}

// Every picture on the page declares its colours with an ICC profile: a JPEG in its own bytes
// (a grey one in greys), pixels in colour and pixels that are all grey (which cairo writes as
// greys); a picture's transparency stays a DeviceGray soft mask. The JPEG keeps its bytes.
TEST(PrinterPage, EveryPictureDeclaresItsColoursWithAProfile) {
  const QByteArray colourJpeg = fixtures::EncodeJpeg(SolidPicture(64, 48, qRgb(30, 160, 90)), 90);
  QByteArray greyJpeg;  // of one component
  QBuffer greyBuffer(&greyJpeg);
  greyBuffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImageWriter(&greyBuffer, "jpeg").write(
      SolidPicture(32, 32, qRgb(120, 120, 120)).convertToFormat(QImage::Format_Grayscale8)));
  QImage translucent(40, 40, QImage::Format_ARGB32_Premultiplied);
  translucent.fill(qRgba(100, 0, 50, 128));
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [&](PrinterDC& dc) {
    EXPECT_TRUE(dc.PlaceJpeg(colourJpeg, IccProfile::AdobeRgb(), 0, {0, 0, 640, 480}));
    EXPECT_TRUE(dc.PlaceJpeg(greyJpeg, IccProfile::GreyGamma22(), 0, {700, 0, 1020, 320}));
    dc.StretchTurnedPicture(SolidPicture(50, 50, qRgb(200, 40, 40)), IccProfile::ProPhotoRgb(), {}, {0, 600, 500, 1100},
                            HALFTONE);
    dc.StretchTurnedPicture(SolidPicture(30, 30, qRgb(90, 90, 90)), IccProfile::ProPhotoRgb(), {}, {600, 600, 900, 900},
                            HALFTONE);
    dc.StretchTurnedPicture(translucent, IccProfile::ProPhotoRgb(), {}, {1000, 600, 1400, 1000}, HALFTONE);
  });
  EXPECT_EQ(DeclaredSpaces(pdf), (QList<QByteArray>{"image icc 3", "image icc 1", "image icc 3", "image icc 1",
                                                    "image icc 3", "smask gray 1"}));
  // The declarations are a sound update of cairo's file, as qpdf checks it (exit code 0).
  EXPECT_EQ(QProcess::execute("qpdf", {"--check", pdf}), 0);
  QTemporaryDir extracted;
  ASSERT_TRUE(QProcess::execute("pdfimages", {"-j", "-f", "1", "-l", "1", pdf, extracted.filePath("p")}) == 0);
  QFile first(extracted.filePath("p-000.jpg"));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), colourJpeg);
}

// Each of the eight transforms (mirror or not, then 0 to 3 turns) of a quadrant picture, in a
// cell of its own, drawn as pixels and placed as JPEG bytes: the page shows the quadrants where
// the transform puts them.
TEST(PrinterPage, MirroredAndTurnedPicturesLieOnThePageAsTheirTransformSays) {
  struct Case {
    PictureTransform transform;
    std::array<int, 4> quadrants;  // top left, top right, bottom left, bottom right
  };
  const Case cases[] = {{{false, 0}, {0, 1, 2, 3}}, {{true, 0}, {1, 0, 3, 2}}, {{false, 1}, {2, 0, 3, 1}},
                        {{true, 1}, {3, 1, 2, 0}},  {{false, 2}, {3, 2, 1, 0}}, {{true, 2}, {2, 3, 0, 1}},
                        {{false, 3}, {1, 3, 0, 2}}, {{true, 3}, {0, 2, 1, 3}}};
  const QImage picture = fixtures::QuadrantPicture(64, 48);
  const QByteArray jpeg = fixtures::EncodeJpeg(picture, 95);
  // Cells of 600 device pixels, 700 apart, in two rows of four.
  const auto cellOf = [](int index) {
    const int left = (index % 4) * 700, top = (index / 4) * 700;
    return RECT{left, top, left + 600, top + 600};
  };
  for (const bool asJpeg : {false, true}) {
    SCOPED_TRACE(asJpeg ? "placed as JPEG" : "drawn as pixels");
    std::vector<char> devMode = DefaultDevMode(kPx4400);
    const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [&](PrinterDC& dc) {
      for (size_t i = 0; i < std::size(cases); ++i) {
        if (asJpeg) EXPECT_TRUE(dc.PlaceJpeg(jpeg, IccProfile::Srgb(), cases[i].transform, cellOf(int(i))));
        else dc.StretchTurnedImage(picture, cases[i].transform, cellOf(int(i)), HALFTONE);
      }
    });
    // At 60 dpi one page pixel is ten device pixels; the printable area starts at 7.1.
    const QImage rendered = vprinter::RenderPdf(pdf, 60);
    ASSERT_FALSE(rendered.isNull());
    for (size_t i = 0; i < std::size(cases); ++i) {
      const RECT cell = cellOf(int(i));
      const QImage drawn = rendered.copy(7 + cell.left / 10, 7 + cell.top / 10, cell.Width() / 10, cell.Height() / 10);
      const std::array<int, 4> seen = fixtures::QuadrantsOf(drawn);
      EXPECT_EQ(seen, cases[i].quadrants) << "mirrored " << cases[i].transform.mirrored << ", "
                                          << cases[i].transform.quarterTurns << " turns";
    }
  }
}

TEST(PrinterPage, UserSizeAndCopiesBecomeJobOptions) {
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  AsDevMode(devMode)->dmPaperSize = DMPAPER_USER;
  AsDevMode(devMode)->dmPaperWidth = 6000;
  AsDevMode(devMode)->dmPaperLength = 9005;
  AsDevMode(devMode)->dmCopies = 2;
  const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [](PrinterDC& dc) {
    dc.FillRect({0, 0, 100, 100}, qRgb(0, 0, 0));
  });
  const QSizeF page = vprinter::PdfPageSize(pdf);
  EXPECT_NEAR(page.width(), 6000 * 72 / 254.0, 0.01);
  EXPECT_NEAR(page.height(), 9005 * 72 / 254.0, 0.01);
  QProcess info;
  info.start("pdfinfo", {pdf});
  info.waitForFinished();
  EXPECT_TRUE(info.readAllStandardOutput().simplified().contains("Pages: 2"));
}

// A page begun on a queue of its own, which has printed nothing yet; null on failure.
std::unique_ptr<PrinterDC> BeginPageOnOwnQueue(const QString& queue) {
  if (!vprinter::AddQueue(queue, "zarno-px4400") || !vprinter::OutputFiles(queue).isEmpty()) return nullptr;
  std::unique_ptr<PrinterDC> dc = CreateDCW({}, queue, {}, nullptr);
  if (!dc || dc->StartDoc("Pictavo") <= 0 || dc->StartPage() <= 0) return nullptr;
  return dc;
}

// Whether the queue, once idle, had printed nothing; the queue is removed.
bool PrintedNothing(const QString& queue) {
  const bool idle = vprinter::WaitUntilIdle(queue);
  const bool printed = !vprinter::OutputFiles(queue).isEmpty();
  vprinter::RemoveQueue(queue);
  return idle && !printed;
}

// cairo holds no surface wider than 32,767 pixels: a wider picture is printed in tiles, every
// pixel embedded, without seams.
TEST(PrinterPage, PictureBeyondCairosLimitPrintsWhole) {
  std::vector<char> devMode = DefaultDevMode(kPx4400);
  QImage picture(40000, 2, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 0));
  for (int y = 0; y < 2; ++y)
    for (int x = 20000; x < 40000; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
  // 4000 x 200 device pixels at 600 dpi: left half red, right half blue.
  const QString pdf = PrintPage(kPx4400, AsDevMode(devMode), [&](PrinterDC& dc) {
    dc.StretchImage(picture, {0, 0, 40000, 2}, {0, 0, 4000, 200}, HALFTONE);
  });
  // Every tile within cairo's limit, together at least the picture's width (a tile carries a
  // few pixels of its neighbours for the filter at its edges).
  const QList<EmbeddedPicture> tiles = EmbeddedPictures(pdf);
  EXPECT_EQ(tiles.size(), 3);
  int width = 0;
  for (const EmbeddedPicture& tile : tiles) {
    EXPECT_LE(tile.size.width(), 32767);
    EXPECT_EQ(tile.encoding, "image");
    width += tile.size.width();
  }
  EXPECT_GE(width, 40000);
  // At 60 dpi the picture is 400 x 20 page pixels from (7.1, 7.1).
  const QImage rendered = vprinter::RenderPdf(pdf, 60);
  ASSERT_FALSE(rendered.isNull());
  auto near = [&](int x, QRgb colour) {
    const QRgb pixel = rendered.pixel(x, 15);
    return std::abs(qRed(pixel) - qRed(colour)) <= 2 && std::abs(qGreen(pixel) - qGreen(colour)) <= 2 &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= 2;
  };
  // Across the tiles' seams (page pixels 171 and 335) the colour holds.
  for (int x : {9, 100, 170, 171, 172, 195}) EXPECT_TRUE(near(x, qRgb(255, 0, 0))) << x;
  for (int x : {210, 300, 334, 335, 336, 400}) EXPECT_TRUE(near(x, qRgb(0, 0, 255))) << x;
}

TEST(PrinterPage, AbortedDocumentPrintsNothing) {
  std::unique_ptr<PrinterDC> dc = BeginPageOnOwnQueue("Zarno_Abort");
  ASSERT_NE(dc, nullptr);
  dc->FillRect({0, 0, 100, 100}, qRgb(0, 0, 0));
  EXPECT_GT(dc->AbortDoc(), 0);
  EXPECT_EQ(dc->EndDoc(), SP_ERROR);
  EXPECT_TRUE(PrintedNothing("Zarno_Abort"));
}

TEST(PrinterPage, QueueThatRefusesJobsFailsToStart) {
  ASSERT_TRUE(vprinter::AddQueue("Zarno_Refusing", "zarno-px4400"));
  ASSERT_TRUE(vprinter::RunCupsTool("cupsreject", {"Zarno_Refusing"}));
  std::unique_ptr<PrinterDC> dc = CreateDCW({}, "Zarno_Refusing", {}, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->StartDoc("Pictavo"), SP_ERROR);
  EXPECT_NE(dc->LastError(), ERROR_SUCCESS);
  EXPECT_EQ(dc->StartPage(), SP_ERROR);
  vprinter::RemoveQueue("Zarno_Refusing");
}

}  // namespace

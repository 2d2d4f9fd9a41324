// The document's copies in the work folder for drawing, printing and hand-off, made from real
// pictures through the real camera decoder and both engines.

#include "catalogue/KestoDoc.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageExport.h"
#include "platform/gdiplus/PropertyItems.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/OtherPrograms.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// How the stored pixels of a quadrant picture were turned.
std::array<int, 4> StoredQuadrants(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  return fixtures::QuadrantsOf(reader.read());
}

using fixtures::kTurnedOnce;
using fixtures::kTurnedTwice;

class CopyPreparationTest : public CatalogueTest {
 protected:
  CopyPreparationTest() { doc_.SetCameraDecoder(access_.CameraRaw()); }

  QString Jpeg(const QString& name, int orientation) {
    fixtures::PictureOptions options;
    options.orientation = orientation;
    options.exif = {fixtures::Ascii(271, "Zarno")};
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(kWidth, kHeight), options));
    return path;
  }
  QString Tiff(const QString& name, int orientation) {
    fixtures::PictureOptions options;
    options.orientation = orientation;
    options.exif = {fixtures::Ascii(271, "Zarno"), fixtures::Ascii(36867, "2024:05:06 07:08:09")};
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(kWidth, kHeight)}, options));
    return path;
  }
  QString Raw(const QString& name, int orientation) {
    fixtures::RawOptions options;
    options.orientation = orientation;
    options.exif = {fixtures::Ascii(36867, "2026:09:14 08:15:02")};
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteRaw(path, fixtures::QuadrantPicture(kWidth, kHeight), options));
    return path;
  }
  // Fills the folder list and gives each item its selection, turns and edits.
  struct Item {
    QString path;
    int32_t selected, quarterTurns, appliedEdits;
  };
  void Fill(const std::vector<Item>& items) {
    QStringList paths;
    for (const Item& item : items) paths << item.path;
    doc_.FillFolderList(paths);
    for (CThumbItem* current = doc_.m_images.FirstCurrent(); current; current = current->next)
      for (const Item& item : items)
        if (item.path == current->path) {
          current->selected = item.selected;
          current->quarterTurns = item.quarterTurns;
          current->appliedEdits = item.appliedEdits;
        }
  }
  CThumbItem& ItemFor(const QString& path) {
    for (CThumbItem* item = doc_.m_images.FirstCurrent(); item; item = item->next)
      if (item->path == path) return *item;
    throw std::runtime_error("no such item");
  }
  QStringList WorkFiles() const { return QDir(workDir_).entryList(QDir::Files | QDir::Hidden); }

  ImageAccess access_;
  CKestoDoc doc_{Context()};
};

TEST_F(CopyPreparationTest, HandOffUsesOwnFilesForUneditedPicturesAndUprightJpegsForTheRest) {
  const QString plain = Jpeg("plain.jpg", 6), edited = Jpeg("edited.jpg", 6), other = Jpeg("other.jpg", 1);
  const QString raw = Raw("portrait.kd2", 6);
  Fill({{plain, 1, 0, 0}, {edited, 1, 1, kEditTurned}, {other, 0, 1, kEditTurned}, {raw, 1, 0, 0}});

  settings_.rawConversion = 0;
  doc_.PrepareHandOffCopies();
  EXPECT_EQ(ItemFor(plain).handOffPath, plain);
  EXPECT_EQ(ItemFor(raw).handOffPath, raw);
  EXPECT_EQ(ItemFor(other).handOffPath, "");
  // The edited JPEG: stored upright as shown (orientation 6 and the user's turn: half a turn),
  // with its Exif put back at orientation 1, and the orientation-free intermediate gone.
  const QString turned = ItemFor(edited).handOffPath;
  EXPECT_EQ(turned, workDir_ + "/edited(1).jpg");
  EXPECT_EQ(StoredQuadrants(turned), kTurnedTwice);
  const auto items = ReadPropertyItems(turned);
  ASSERT_EQ(items.count(274), 1u);
  EXPECT_EQ(qFromLittleEndian<uint16_t>(items.at(274).value.constData()), 1);
  EXPECT_EQ(WorkFiles(), QStringList{"edited(1).jpg"});

  // With RAWTOJPEG the unedited portrait RAW becomes a JPEG lying as the grid shows it.
  settings_.rawConversion = 1;
  doc_.PrepareHandOffCopies();
  const QString developed = ItemFor(raw).handOffPath;
  EXPECT_TRUE(developed.startsWith(workDir_ + "/portrait"));
  EXPECT_EQ(QImageReader(developed).size(), QSize(kHeight, kWidth));
  EXPECT_EQ(StoredQuadrants(developed), kTurnedOnce);
  EXPECT_EQ(ItemFor(plain).handOffPath, plain);
}

// Only the images the job prints are prepared: a single image's print develops no other
// selected RAW picture.
TEST_F(CopyPreparationTest, PrintCopiesAreMadeOnlyForTheGivenCorrectedRawItems) {
  const QString corrected = Raw("corrected.kd2", 1), unedited = Raw("unedited.kd2", 1);
  const QString notPrinted = Raw("notprinted.kd2", 1), jpeg = Jpeg("corrected.jpg", 1);
  Fill({{corrected, 1, 1, kEditCorrected | kEditTurned},
        {unedited, 1, 0, 0},
        {notPrinted, 1, 0, kEditCorrected},
        {jpeg, 1, 0, kEditCorrected}});
  doc_.PreparePrintCopies({&ItemFor(corrected), &ItemFor(unedited), &ItemFor(jpeg)});
  EXPECT_EQ(ItemFor(corrected).handOffPath, workDir_ + "/corrected.jpg");
  EXPECT_EQ(StoredQuadrants(workDir_ + "/corrected.jpg"), kTurnedOnce);  // the item's own turn
  EXPECT_EQ(ItemFor(unedited).handOffPath, "");
  EXPECT_EQ(ItemFor(notPrinted).handOffPath, "");
  EXPECT_EQ(ItemFor(jpeg).handOffPath, "");
  EXPECT_EQ(WorkFiles(), QStringList{"corrected.jpg"});

  // Removing a print copy never removes the item's own file.
  CKestoDoc::RemovePrintCopy(ItemFor(corrected));
  EXPECT_EQ(ItemFor(corrected).handOffPath, "");
  EXPECT_EQ(WorkFiles(), QStringList{});
  CThumbItem& own = ItemFor(jpeg);
  own.handOffPath = jpeg;
  CKestoDoc::RemovePrintCopy(own);
  EXPECT_TRUE(QFile::exists(jpeg));
}

TEST_F(CopyPreparationTest, CorrectedCopyForDrawingIsAnUprightJpegOfCode4AndOnlyForCorrectedRaw) {
  const QString raw = Raw("draw.kd2", 6);
  DrawRequest request;
  request.path = raw;
  request.decoderCode = 1;
  request.quarterTurns = 3;
  EXPECT_FALSE(doc_.MakeCorrectedCopy(request));  // no correction asked for
  EXPECT_EQ(request.path, raw);

  request.flags = kDrawWithCorrection;
  ASSERT_TRUE(doc_.MakeCorrectedCopy(request));
  EXPECT_EQ(request.path, workDir_ + "/draw.jpg");
  EXPECT_EQ(request.decoderCode, 4);
  EXPECT_EQ(request.quarterTurns, 3);  // the request's own turns stay with it
  EXPECT_EQ(StoredQuadrants(request.path), kTurnedOnce);
}

// Every copy handed to another program or printed, read by other programs: exiftool finds
// nothing to complain about, and ImageMagick, turning it by its orientation tag, shows it as the
// grid does (the file's orientation, then the user's turns). JPEG, TIFF and RAW sources ×
// orientations × turns × correction, RAW files developed with RAWTOJPEG.
TEST_F(CopyPreparationTest, HandOffAndPrintCopiesValidateAndTurnByTheirTagAsTheGridShowsThem) {
  struct Case {
    QString path;
    fixtures::QuadrantOrder shown;
  };
  // Each orientation with the clockwise quarter turns that show its stored picture upright.
  const std::pair<int, int> kOrientations[] = {{1, 0}, {6, 1}, {8, 3}};
  std::vector<Item> items;
  std::vector<Case> cases;
  for (const QString& kind : QStringList{"jpg", "tif", "kd2"})
    for (const auto& [orientation, uprightTurns] : kOrientations)
      for (const bool corrected : {false, true})
        for (int turns = 0; turns < 4; ++turns) {
          const QString name = QString("%1-%2-%3%4.%1").arg(kind).arg(orientation).arg(turns).arg(corrected ? "c" : "");
          const QString path = kind == "jpg" ? Jpeg(name, orientation) : kind == "tif" ? Tiff(name, orientation)
                                                                                       : Raw(name, orientation);
          const int32_t edits = (turns ? kEditTurned : 0) | (corrected ? kEditCorrected : 0);
          items.push_back({path, 1, turns, edits});
          cases.push_back({path, fixtures::kQuadrantsAfterTurns[(uprightTurns + turns) % 4]});
        }
  Fill(items);
  for (CThumbItem* item = doc_.m_images.FirstCurrent(); item; item = item->next)
    access_.ReadShootingInfo(item->path, item->decoderCode, item->shootingInfo);

  settings_.rawConversion = 1;
  doc_.PrepareHandOffCopies();
  std::vector<std::pair<std::string, Case>> copies;
  std::vector<CThumbItem*> printed;
  for (const Case& source : cases) {
    CThumbItem& item = ItemFor(source.path);
    if (item.handOffPath != item.path)
      copies.push_back({"hand-off copy of " + item.fileName.toStdString(), {item.handOffPath, source.shown}});
    if (IsCameraRawCode(item.decoderCode) && item.appliedEdits & kEditCorrected) printed.push_back(&item);
  }
  doc_.PreparePrintCopies(printed);
  for (const Case& source : cases) {
    const CThumbItem& item = ItemFor(source.path);
    if (!item.handOffPath.isEmpty())
      copies.push_back({"print copy of " + item.fileName.toStdString(), {item.handOffPath, source.shown}});
  }
  // Every RAW file and every edited JPEG and TIFF is handed off as a copy; corrected RAW files print from one.
  ASSERT_EQ(copies.size(), 24u + 2 * 21u + 12u);

  QStringList paths;
  for (const auto& [what, copy] : copies) paths << copy.path;
  const QStringList verdicts = otherprograms::ExifToolVerdicts(paths);
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(copies[i].first);
    EXPECT_EQ(verdicts[qsizetype(i)], "OK") << verdicts[qsizetype(i)].toStdString();
    EXPECT_EQ(fixtures::QuadrantsOf(otherprograms::AutoOriented(copies[i].second.path)), copies[i].second.shown);
  }
}

}  // namespace

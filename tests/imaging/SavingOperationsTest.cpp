// The saving operations one by one: names, encoders, quality, the orientation-free copy, the
// turn-and-save, the Exif rewrite and the second engine's save.

#include "imaging/ExifRewrite.h"
#include "imaging/OrientationFreeCopy.h"
#include "imaging/RotateAndSave.h"
#include "imaging/SaveParameters.h"
#include "imaging/ShootingInfoTables.h"
#include "imaging/UniquePath.h"
#include "platform/gdiplus/Encoders.h"
#include "platform/gdiplus/PropertyItems.h"
#include "platform/lead/LBitmapBase.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/imaging/SavingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace savingtest;

namespace {

using fixtures::kTurnedOnce;
using fixtures::kTurnedThrice;
using fixtures::kTurnedTwice;
using fixtures::kUpright;

// Gives each test a fresh folder and a started second engine. LoadLibraries in SetUp is paired
// with UnloadLibraries in TearDown, so bitmaps must be used between the two; a test's local
// bitmaps are gone by the time TearDown runs.
class SavingTest : public ::testing::Test {
 protected:
  // The program starts the second engine with its image access; these tests have none.
  void SetUp() override {
    imagingtest::UseEnglishResources();
    ASSERT_EQ(LBase::LoadLibraries(LT_ALL_LEADLIB, 0), SUCCESS);
    dir_ = testenv::MakeTempDir("saving");
  }
  void TearDown() override { LBase::UnloadLibraries(LT_ALL_LEADLIB, 0); }
  // Writes the camera picture and returns its path even if writing failed, since EXPECT only
  // records the failure. Orientation 6 is the default, so a lost or doubled turn shows in the
  // pixels.
  QString Camera(const QString& name, int orientation = 6) {
    const QString path = dir_ + "/" + name;
    EXPECT_TRUE(WriteCameraPicture(path, orientation));
    return path;
  }
  // Reads a tag's first two bytes as a little-endian number, so 64 00 in hex gives 100. A missing
  // tag and a value shorter than two bytes both answer nullopt, which lets tests compare directly
  // with an expected number or check for absence.
  std::optional<uint16_t> ShortTag(const QString& path, uint32_t tag) {
    const auto items = ReadPropertyItems(path);
    const auto found = items.find(tag);
    if (found == items.end() || found->second.Length() < 2) return std::nullopt;
    return qFromLittleEndian<uint16_t>(found->second.value.constData());
  }
  QString dir_;
};

TEST_F(SavingTest, UniquePathTakesTheNextNameNoEntryHolds) {
  testenv::WriteTextFile(dir_ + "/IMG_1.jpg", "x");
  testenv::WriteTextFile(dir_ + "/IMG_1(2).jpg", "x");
  // The given extension replaces .JPG, and numbering begins at 2: IMG_1.jpg and IMG_1(2).jpg are
  // taken, so (3) is next. With tiff below, the plain name is still free.
  EXPECT_EQ(MakeUniquePath(dir_ + "/IMG_1.JPG", "jpg"), dir_ + "/IMG_1(3).jpg");
  EXPECT_EQ(MakeUniquePath(dir_ + "/IMG_1.JPG", "tiff"), dir_ + "/IMG_1.tiff");
  EXPECT_EQ(MakeUniquePath(dir_ + "/free.TIF", ""), dir_ + "/free.TIF");  // its own extension kept
  EXPECT_EQ(MakeUniquePath(dir_ + "/no-dot", ""), dir_ + "/no-dot");      // none added
  // A folder, a link and a dangling link hold their names as much as a file does.
  QDir().mkdir(dir_ + "/folder.jpg");
  QFile::link(dir_ + "/IMG_1.jpg", dir_ + "/link.jpg");
  // A check that follows links would find no file here and call the name free, though the entry
  // exists.
  QFile::link(dir_ + "/missing", dir_ + "/dangling.jpg");
  for (const char* name : {"folder", "link", "dangling"})
    EXPECT_EQ(MakeUniquePath(dir_ + "/" + name + ".png", "jpg"), dir_ + "/" + name + "(2).jpg") << name;
}

TEST_F(SavingTest, EncodersAreFoundByTheirExactMimeTypeAndQualityFollowsTheSliderTable) {
  QUuid jpeg;
  // The two-argument form answers the encoder's index, 0 for JPEG and 1 for TIFF, or -1 when
  // nothing matches; the identifier may be passed as null. The one-argument form answers an empty
  // optional instead.
  EXPECT_EQ(FindEncoder("image/jpeg", &jpeg), 0);
  EXPECT_EQ(jpeg, QUuid("{557cf401-1a04-11d3-9a73-0000f81ef32e}"));
  EXPECT_EQ(FindEncoder("image/tiff", nullptr), 1);
  EXPECT_EQ(FindEncoder("image/JPEG", &jpeg), -1);
  EXPECT_FALSE(FindEncoder("Image/Tiff").has_value());
  // From position 1 on the factor is 254 - 28 * position: 226 at 1 and 2 at 9. Position 0 breaks
  // the pattern with 255, not 254. The other scale runs the opposite way, from 1 up to 10.
  const int32_t factors[] = {255, 226, 198, 170, 142, 114, 86, 58, 30, 2};
  for (int position = 0; position < 10; ++position) {
    EXPECT_EQ(QualityFactorOfPosition(position), factors[position]);
    EXPECT_EQ(SdkQualityOfPosition(position), position + 1);
  }
}

TEST_F(SavingTest, OrientationFreeCopyKeepsTheStoredLayoutDropsOnlyTheTagAndLeavesTheSourceAlone) {
  const QString source = Camera("portrait.jpg");
  ::chmod(QFile::encodeName(source).constData(), 0444);
  // Taken after the chmod, so the change of mode made by the test itself does not count as a
  // difference.
  const FileState before = StateOf(source);
  QString copy;
  ASSERT_EQ(SaveCopyWithoutOrientation(kSaveFormatJpeg, source, dir_, copy), TRUE);
  EXPECT_TRUE(StateOf(source) == before);
  // 274 is the Exif orientation and 271 the make. The pixels are not turned to make up for the
  // dropped tag, which is why the quadrants below are still upright.
  EXPECT_FALSE(ShortTag(copy, 274).has_value());
  EXPECT_EQ(ReadPropertyItems(copy).count(271), 1u);  // the rest of the metadata stays
  EXPECT_EQ(Quadrants(StoredPixels(copy)), kUpright);
  EXPECT_EQ(StoredPixels(copy), StoredPixels(source));  // a byte copy: not re-encoded
  EXPECT_TRUE(QFileInfo(copy).isWritable());
  // isWritable asks about the current user, and root may write even a 0444 file, so the owner's
  // permission bit is checked as well.
  EXPECT_EQ(QFileInfo(copy).permissions() & QFile::WriteOwner, QFile::WriteOwner);
}

TEST_F(SavingTest, OrientationFreeCopyOfAFileThatIsNoPictureIsTheUnchangedFile) {
  const QString source = dir_ + "/notes.jpg";
  testenv::WriteTextFile(source, "not a picture");
  QString copy;
  ASSERT_EQ(SaveCopyWithoutOrientation(kSaveFormatJpeg, source, dir_, copy), TRUE);
  // The copy goes into the source's own folder, where notes.jpg is taken, so it gets the next
  // name.
  EXPECT_EQ(copy, dir_ + "/notes(2).jpg");
  EXPECT_EQ(testenv::ReadTextFile(copy), "not a picture");
  EXPECT_EQ(SaveCopyWithoutOrientation(kSaveFormatJpeg, dir_ + "/gone.jpg", dir_, copy), FALSE);
  // copy still held the path from the first call, so an empty string shows that the failing call
  // cleared it.
  EXPECT_TRUE(copy.isEmpty());
}

TEST_F(SavingTest, RotateAndSaveTurnsByQuarterTurnsModuloNothingAndKeepsTheResolution) {
  const QString source = dir_ + "/quad.jpg";
  fixtures::PictureOptions options;
  // The two resolutions differ so that swapping them with the sides would show.
  options.xDpi = 300;
  options.yDpi = 150;
  ASSERT_TRUE(fixtures::WriteJpeg(source, fixtures::QuadrantPicture(kWidth, kHeight), options));
  // Turn counts are not reduced modulo 4: 5 would then act as 1 and give kTurnedOnce, but it
  // leaves the picture upright. The count 4 looks the same either way, so 5 is the case that tells
  // them apart.
  const struct {
    int turns;
    std::array<int, 4> quadrants;
  } cases[] = {{0, kUpright}, {1, kTurnedOnce}, {2, kTurnedTwice}, {3, kTurnedThrice}, {4, kUpright}, {5, kUpright}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.turns);
    const QString target = dir_ + QString("/turned-%1.jpg").arg(c.turns);
    ASSERT_EQ(RotateAndSave(kSaveFormatJpeg, source, target, 0, c.turns, 4, 0), TRUE);
    EXPECT_EQ(Quadrants(StoredPixels(target)), c.quadrants);
    LBitmapBase saved;
    ASSERT_EQ(saved.Load(target), SUCCESS);
    EXPECT_EQ(saved.GetXResolution(), 300);  // set back unchanged, also after a quarter turn
    EXPECT_EQ(saved.GetYResolution(), 150);
  }
}

TEST_F(SavingTest, RotateAndSaveInPlaceReplacesA24MegapixelFileWhole) {
  const QString path = dir_ + "/big.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(6000, 4000)));
  // Stricter than the usual mode of a new file, so a replacement that did not carry the old mode
  // over would be noticed.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
  QString reason;
  // Source and target are the same path, so the picture must be read before its file is replaced.
  ASSERT_EQ(RotateAndSave(kSaveFormatJpeg, path, path, 0, 1, 4, 0, &reason), TRUE) << reason.toStdString();
  struct stat saved {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &saved), 0);
  EXPECT_EQ(saved.st_mode & 0777, 0600u) << "a private picture stays private";
  const QImage turned = StoredPixels(path);
  EXPECT_EQ(turned.size(), QSize(4000, 6000));
  EXPECT_EQ(Quadrants(turned), kTurnedOnce);
  // Hidden files are included, so a temporary left beside the picture would fail this.
  EXPECT_EQ(QDir(dir_).entryList(QDir::Files | QDir::Hidden), QStringList{"big.jpg"});
}

TEST_F(SavingTest, SecondEngineSaveWritesOnlyPixelsResolutionAndProfileAsANewFileOfTheUsualMode) {
  const QString source = Camera("meta.jpg");
  // Planted so that its absence from the saved file proves something; without it the check further
  // down would pass for nothing.
  ASSERT_TRUE(fixtures::WriteXmpText(source, "Xmp.tiff.Model", "xmp model"));
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(source), SUCCESS);
  // The mask belongs to the whole process, so it is fixed just for the save and put back at once.
  // With 022 a file created as 0666 ends up as 0644, whatever mask the tests were started with.
  const mode_t previous = ::umask(022);
  const QString target = dir_ + "/saved.jpg";
  EXPECT_EQ(bitmap.Save(target, FILE_JPEG, 24, 4), SUCCESS);
  ::umask(previous);
  struct stat saved {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &saved), 0);
  EXPECT_EQ(saved.st_mode & 0777, 0644u);
  const QJsonObject tags = ExifTool(target);
  EXPECT_FALSE(tags.contains("Make"));
  // toInt falls back to 1, so a missing orientation passes as well as an explicit 1.
  EXPECT_EQ(tags["Orientation"].toInt(1), 1);  // the loaded 6 no longer describes the pixels
  EXPECT_FALSE(tags.contains("ThumbnailImage"));
  EXPECT_FALSE(tags.contains("GPSLatitudeRef"));
  EXPECT_FALSE(RunProgram("exiftool", {"-xmp:all", "--", target}).contains("xmp model"));
  // The colour profile is the one piece carried over, as the pixel values are read through it.
  EXPECT_EQ(ExifToolBinary(target, "ICC_Profile"), CameraProfile());
}

TEST_F(SavingTest, SecondEngineSaveNeverReplacesWhatAppearedAtANoReplaceTargetAndSaysWhyItFailed) {
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(Camera("a.jpg")), SUCCESS);
  const QString victim = dir_ + "/victim.txt";
  testenv::WriteTextFile(victim, "keep");
  const QString link = dir_ + "/taken.jpg";
  // The target name is a link to an existing file, so both ways of doing harm are covered:
  // replacing the link, and writing through it into victim.txt.
  QFile::link(victim, link);
  EXPECT_NE(bitmap.Save(link, FILE_JPEG, 24, 4, SAVE_NO_REPLACE), SUCCESS);
  // The error text is read before the next Save, which fails for another reason: EEXIST here,
  // ENOENT for the missing folder.
  EXPECT_EQ(bitmap.LastSaveError(), QString::fromLocal8Bit(strerror(EEXIST)));
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim);
  EXPECT_EQ(testenv::ReadTextFile(victim), "keep");
  EXPECT_NE(bitmap.Save(dir_ + "/no/such/folder.jpg", FILE_JPEG, 24, 4), SUCCESS);
  EXPECT_EQ(bitmap.LastSaveError(), QString::fromLocal8Bit(strerror(ENOENT)));
  // The three are a.jpg, victim.txt and the link taken.jpg, which QDir lists as a file because it
  // leads to one.
  EXPECT_EQ(QDir(dir_).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no temporary stays
}

// Sets up the order in which a rewrite works: the target picture is saved first, then RewriteExif
// fills in its metadata from the source file and the given information. Tests that check the
// result or reason of the rewrite themselves call Saved or write their own target, while Rewritten
// does both steps.
class RewriteExifTest : public SavingTest {
 protected:
  // A plain turned JPEG as RotateAndSave leaves it, from `source`.
  QString Saved(const QString& source, const QString& name) {
    const QString target = dir_ + "/" + name;
    EXPECT_EQ(RotateAndSave(kSaveFormatJpeg, source, target, 0, 0, 4, 0), TRUE);
    return target;
  }
  // The same, given `source`'s Exif refreshed from `info`.
  QString Rewritten(const QString& source, const QString& name, const ShootingInfo& info) {
    const QString target = Saved(source, name);
    EXPECT_EQ(RewriteExif(kSaveFormatJpeg, source, target, info), TRUE);
    return target;
  }
};

TEST_F(RewriteExifTest, PrivateExposureProgramIsWrittenAsItsValueAndReadsBackAsItsText) {
  const QString target = Saved(Camera("a.jpg"), "t.jpg");
  ShootingInfo info;
  // The text comes from the same table the rewrite searches, so 100 goes to text, back to 100 in
  // tag 34850, and to the same text again at the end.
  info.exposureProgramText = LookupText(kExifExposureProgramTable, 100);
  ASSERT_FALSE(info.exposureProgramText.isEmpty());
  // Matches no entry of the metering table, so tag 37383 must stay out of the file.
  info.meteringModeText = "no such text";
  ASSERT_EQ(RewriteExif(kSaveFormatJpeg, dir_ + "/a.jpg", target, info), TRUE);
  EXPECT_EQ(ShortTag(target, 34850), 100);
  EXPECT_FALSE(ShortTag(target, 37383).has_value());  // only a matching text is written
  EXPECT_EQ(LookupText(kExifExposureProgramTable, *ShortTag(target, 34850)), info.exposureProgramText);
}

TEST_F(RewriteExifTest, WithoutSourceExifTheInformationIsStillWritten) {
  const QString plain = dir_ + "/plain.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(plain, fixtures::QuadrantPicture(kWidth, kHeight)));
  const QString target = Saved(plain, "t.jpg");
  ShootingInfo info;
  info.make = "Zarno";
  info.model = "Zarno ZX-1";
  info.dateTaken = "2024:01:01 00:00:00";
  // Stored as a fraction: 28 / 10 reads back as 2.8.
  info.fNumberNum = 28;
  info.fNumberDen = 10;
  info.exposureBiasKnown = 1;
  info.exposureBiasNum = -1;
  info.exposureBiasDen = 3;
  ASSERT_EQ(RewriteExif(kSaveFormatJpeg, plain, target, info), TRUE);
  const QJsonObject tags = ExifTool(target);
  EXPECT_EQ(tags["Make"].toString(), "Zarno");
  EXPECT_EQ(tags["Model"].toString(), "Zarno ZX-1");
  EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2024:01:01 00:00:00");
  EXPECT_DOUBLE_EQ(tags["FNumber"].toDouble(), 2.8);
  // -1/3 has no exact decimal form, hence the tolerance.
  EXPECT_NEAR(tags["ExposureCompensation"].toDouble(), -1.0 / 3, 1e-6);
  EXPECT_FALSE(tags.contains("Software"));  // the source had none to replace
  EXPECT_FALSE(tags.contains("ThumbnailImage"));
}

TEST_F(RewriteExifTest, IsoIsTheLeadingNumberOnlyWhenKnownAndStopsAt65535) {
  const QString source = Camera("iso.jpg");
  const struct {
    int known;
    const char* text;
    std::optional<uint16_t> written;
  } cases[] = {{1, "400", 400}, {1, "102400", 65535}, {1, "800 (auto)", 800}, {0, "400", 200}, {1, "auto", 200}};
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ShootingInfo info;
    info.isoKnown = c.known;
    info.isoText = c.text;
    // The running index names the target because the text 400 occurs twice and could not tell the
    // files apart.
    const QString target = Rewritten(source, QString("iso-%1.jpg").arg(index++), info);
    EXPECT_EQ(ShortTag(target, 34855), c.written);  // 200: the source's own value carried over
  }
}

// The camera reader shows "2026/09/14 08:15:02"; Exif has one form only.
TEST_F(RewriteExifTest, TheDateTakenIsWrittenInTheExifFormOrNotAtAll) {
  const QString source = Camera("dated.jpg");  // taken 2024:05:06 07:08:09
  // Separators may vary and single digits are padded, so 2026/9/4 becomes 2026:09:04. A date
  // without a time, month 13, hour 24 and an empty text are turned down whole, not corrected.
  const struct {
    const char* shown;
    const char* written;
  } cases[] = {{"2026/09/14 08:15:02", "2026:09:14 08:15:02"}, {"2026:09:14 08:15:02", "2026:09:14 08:15:02"},
               {"2026-09-14T08:15:02", "2026:09:14 08:15:02"}, {"2026/9/4 8:05:02", "2026:09:04 08:05:02"},
               // No whole date and time: the source's own stays.
               {"2026/09/14", "2024:05:06 07:08:09"},          {"2026/13/14 08:15:02", "2024:05:06 07:08:09"},
               {"2026/09/14 24:00:00", "2024:05:06 07:08:09"}, {"", "2024:05:06 07:08:09"}};
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ShootingInfo info;
    info.dateTaken = c.shown;
    const auto items = ReadPropertyItems(Rewritten(source, QString("date-%1.jpg").arg(index++), info));
    // Must stop the test when the tag is missing, since at() on the next line would throw.
    ASSERT_EQ(items.count(36867), 1u);
    // Exif text counts its closing zero byte, so the 19 characters are stored as 20 bytes.
    EXPECT_EQ(items.at(36867).value, QByteArray(c.written).append('\0'));
  }
}

TEST_F(RewriteExifTest, AFailedWriteLeavesTheTargetByteForByte) {
  const QString target = dir_ + "/broken.jpg";
  QByteArray bytes = fixtures::EncodeJpeg(fixtures::QuadrantPicture(kWidth, kHeight));
  bytes.truncate(40);  // the header reads, the metadata cannot be written back
  testenv::WriteTextFile(target, bytes);
  ShootingInfo info;
  info.make = "Zarno";
  QString reason;
  // The source is a good camera picture, so the failure can only come from the cut-off target.
  EXPECT_EQ(RewriteExif(kSaveFormatJpeg, Camera("a.jpg"), target, info, &reason), FALSE);
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(testenv::ReadTextFile(target), bytes);
}

}  // namespace

/*
 * Checks a thumbnail cache kept on disk from both sides: Find must accept or refuse entries
 * written by an outside script, and entries written by Store must read back as plain PNG files
 * with the right texts and permissions. Each test works in its own temporary folder with one 600 ×
 * 400 JPEG, whose URI, hashed with MD5, names the entry. The tests that only read wipe the cache
 * folder before each case, so that an answer rests on that case's entry alone.
 */
#include "catalogue/SharedThumbnailCache.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/ThumbnailCacheScript.h"
#include "tools/fixtures/Fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int kLargeBox = 158;
const QSize kShown(158, 105);  // a 3:2 picture in the large box

// SetUp writes the picture but no cache folder: root_ and the folder above it are missing until a
// test or Store makes them, which the permission checks rely on.
class SharedThumbnailCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testenv::MakeTempDir("shared-cache");
    root_ = dir_ + "/cache/thumbnails";
    // Odd characters in the name: the entry's name hashes the URI escaped as GLib escapes it.
    picture_ = dir_ + "/Strand #3 [été] 100%.jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(picture_, fixtures::QuadrantPicture(600, 400)));
  }
  QString EntryOf(const QString& sizeClass) const {
    const QByteArray md5 = QCryptographicHash::hash(SharedThumbnailCache::FileUri(picture_), QCryptographicHash::Md5);
    return root_ + "/" + sizeClass + "/" + md5.toHex() + ".png";
  }
  // Whole seconds, as Thumb::MTime states them. The zeroed status makes a failed stat give 0
  // beside the reported failure; ASSERT cannot stand here, as the method returns a value.
  qint64 PictureTime() const {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(picture_).constData(), &status), 0);
    return status.st_mtim.tv_sec;
  }

  QString dir_, root_, picture_;
  SharedThumbnailCache cache_{QString()};
};

// A 3:2 picture fills the 256-pixel class as 256 × 171 (256 · 2 / 3 = 170.7). The failing large
// entries each break one condition: the time is 60 seconds off, 300 passes 256, 120 falls short of
// the 158 shown, or 256 × 256 is square.
TEST_F(SharedThumbnailCacheTest, AnEntryTheStandardsScriptWroteIsFoundOnlyWhenItFitsThePicture) {
  struct Case {
    const char* name;
    const char* sizeClass;
    QSize entry;
    std::optional<qint64> mtimeShift;  // stated time minus the picture's
    bool found;
  } cases[] = {{"large entry of the picture", "large", {256, 171}, 0, true},
               {"picture changed since", "large", {256, 171}, -60, false},
               {"larger than its class allows", "large", {300, 200}, 0, false},
               {"smaller than the box shows it", "large", {120, 80}, 0, false},
               {"other proportions", "large", {256, 256}, 0, false},
               {"only in the class too small for the box", "normal", {128, 85}, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root_).removeRecursively();
    const SharedThumbnailCache cache(root_);
    ASSERT_TRUE(testenv::WriteCacheEntryWithScript(root_, c.sizeClass, picture_,
                                                   fixtures::SolidPicture(c.entry.width(), c.entry.height(), Qt::red),
                                                   PictureTime() + *c.mtimeShift));
    const QImage found = cache.Find(picture_, kLargeBox, kShown);
    EXPECT_EQ(!found.isNull(), c.found);
    if (c.found) EXPECT_EQ(QColor(found.pixel(10, 10)), QColor(Qt::red));
  }
}

TEST_F(SharedThumbnailCacheTest, UnreadableOrForeignEntriesAreIgnored) {
  const SharedThumbnailCache cache(root_);
  const QString entry = EntryOf("large");
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"not a PNG", [&] { testenv::WriteTextFile(entry, "garbage"); }},
      {"past the reading budget", [&] { ASSERT_TRUE(testenv::WriteSparseFile(entry, "\x89PNG", 5 << 20)); }},
      {"another picture's entry",
       [&] {
         const QString other = dir_ + "/other.jpg";
         ASSERT_TRUE(fixtures::WriteJpeg(other, fixtures::QuadrantPicture(600, 400)));
         ASSERT_TRUE(testenv::WriteCacheEntryWithScript(root_, "large", other, fixtures::SolidPicture(256, 171, Qt::red)));
         const QByteArray md5 = QCryptographicHash::hash(SharedThumbnailCache::FileUri(other), QCryptographicHash::Md5);
         // The rename gives other.jpg's entry the name that picture_ hashes to, so the file name
         // no longer tells whose it is.
         ASSERT_TRUE(QFile::rename(root_ + "/large/" + md5.toHex() + ".png", entry));
       }},
      {"a link to a valid entry",
       [&] {
         ASSERT_TRUE(testenv::WriteCacheEntryWithScript(root_, "large", picture_, fixtures::SolidPicture(256, 171, Qt::red)));
         // QFile::rename fails on a missing source, so this also proves that the script and
         // EntryOf arrive at the same name.
         ASSERT_TRUE(QFile::rename(entry, dir_ + "/elsewhere.png"));
         ASSERT_TRUE(QFile::link(dir_ + "/elsewhere.png", entry));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root_).removeRecursively();
    QDir().mkpath(root_ + "/large");
    // An ASSERT that fails in a case leaves only its lambda; the loop still goes on to Find.
    c.make();
    EXPECT_TRUE(cache.Find(picture_, kLargeBox, kShown).isNull());
  }
}

TEST_F(SharedThumbnailCacheTest, StoredEntriesArePrivateStandardAndFound) {
  const SharedThumbnailCache cache(root_);
  ASSERT_TRUE(cache.Store(picture_, kLargeBox, fixtures::SolidPicture(256, 171, Qt::blue)));

  const QImage stored(EntryOf("large"), "png");
  EXPECT_EQ(stored.size(), QSize(256, 171));
  EXPECT_EQ(stored.text("Thumb::URI").toUtf8(), SharedThumbnailCache::FileUri(picture_));
  EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), PictureTime());
  // lstat looks at the entry itself, not at a link's target, and 07777 cuts the file type off the
  // mode.
  const auto modeOf = [](const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
  };
  EXPECT_EQ(modeOf(dir_ + "/cache"), 0700u);  // missing folders above the cache are made private too
  EXPECT_EQ(modeOf(root_), 0700u);
  EXPECT_EQ(modeOf(root_ + "/large"), 0700u);
  EXPECT_EQ(modeOf(EntryOf("large")), 0600u);
  EXPECT_EQ(QDir(root_ + "/large").entryList(QDir::Files | QDir::Hidden).size(), 1);  // nothing left beside it

  EXPECT_EQ(QColor(cache.Find(picture_, kLargeBox, kShown).pixel(5, 5)), QColor(Qt::blue));
  // A stored entry replaces one no longer valid; a thumbnail larger than the class is refused.
  EXPECT_FALSE(cache.Store(picture_, kLargeBox, fixtures::SolidPicture(300, 200, Qt::red)));
  EXPECT_EQ(QColor(cache.Find(picture_, kLargeBox, kShown).pixel(5, 5)), QColor(Qt::blue));
}

}  // namespace

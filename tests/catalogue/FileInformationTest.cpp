/*
 * Checks how a file's name, size and last write time are read for the catalogue, and the two
 * number rules behind them: size in whole KiB and times before 1900 as zero. The file tests stamp
 * real files in temporary folders first and then read them back through ReadFileInformation. One
 * test also switches the process's time zone for its duration, which is state shared with the rest
 * of the process and so must be put back.
 */
#include "catalogue/FileInformation.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

// The process runs in the given time zone until the end of the scope.
class ScopedTimeZone {
 public:
  // The old value is copied before setenv replaces it, since getenv's pointer does not stay valid.
  // The C library takes up the new zone at tzset.
  explicit ScopedTimeZone(const char* zone) {
    if (const char* current = std::getenv("TZ")) previous_ = current;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    // An unset TZ and an empty one mean different things, so a variable that was not there is
    // removed again.
    if (previous_) setenv("TZ", previous_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Division rounds down and the result is capped: 5,000,000,000 / 1024 is 4,882,812.5 and gives
// 4882812, while 2^50 bytes would be 2^40 KiB and stops at the int32_t maximum.
TEST(FileInformation, SizeIsInWholeKiBFromA64BitSize) {
  struct Case {
    uint64_t bytes;
    int32_t kib;
  };
  for (const Case& c : {Case{0, 0}, Case{1023, 0}, Case{1024, 1}, Case{1100, 1}, Case{1500, 1}, Case{2048, 2},
                        Case{5000000000ULL, 4882812},
                        Case{1ULL << 50, std::numeric_limits<int32_t>::max()}}) {
    EXPECT_EQ(SizeInKiB(c.bytes), c.kib) << c.bytes;
  }
}

TEST(FileInformation, IsReadFromTheFileBeyondFourGiB) {
  const QString path = testenv::MakeTempDir("info") + "/huge.jpg";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(5000000000LL));  // sparse: no space is taken
  // Set after the resize, which would itself change the modification time.
  ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000123), QFileDevice::FileModificationTime));
  file.close();

  const FileInformation information = ReadFileInformation(path);
  QFile::remove(path);
  EXPECT_EQ(information.fileName, "huge.jpg");
  EXPECT_EQ(information.sizeKiB, 4882812);
  EXPECT_EQ(information.lastWriteTime, 1700000123);
}

// Berlin's rules spelled out, so the test needs no time-zone database. 02:30 on 29 October 2023
// happened twice there: first in summer time (00:30 UTC), an hour later in winter time. Both
// files are stamped before either is read, so nothing converts local time in between.
TEST(FileInformation, LastWriteTimeIsTheFilesOwnMomentInTheRepeatedAutumnHour) {
  const ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
  const QString folder = testenv::MakeTempDir("info");
  // The moments lie 3600 seconds apart yet both read 02:30 on the local clock, so a detour through
  // local time could not tell them apart.
  const int64_t moments[] = {1698539400, 1698543000};
  QStringList paths;
  for (const int64_t moment : moments) {
    paths << QStringLiteral("%1/%2.jpg").arg(folder).arg(moment);
    testenv::WriteTextFile(paths.last(), "x");
    QFile file(paths.last());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(moment, Qt::UTC), QFileDevice::FileModificationTime));
  }
  for (int index = 0; index < 2; ++index) EXPECT_EQ(ReadFileInformation(paths[index]).lastWriteTime, moments[index]);
}

TEST(FileInformation, AMissingFileGivesItsNameAndZeros) {
  const FileInformation information = ReadFileInformation(testenv::Root() + "/nowhere/gone.kd2");
  EXPECT_EQ(information.fileName, "gone.kd2");
  EXPECT_EQ(information.sizeKiB, 0);
  EXPECT_EQ(information.lastWriteTime, 0);
}

TEST(FileInformation, TimesBefore1900AreZero) {
  // Midnight UTC on 1 January 1900 in Unix seconds. The limit itself is kept; one second earlier
  // gives 0.
  constexpr int64_t kStartOf1900 = -2208988800;
  for (const int64_t moment : {kStartOf1900 - 86400 * 400, kStartOf1900 - 1}) {
    EXPECT_EQ(WriteTimeOrZeroBefore1900(moment), 0) << moment;
  }
  for (const int64_t moment : {kStartOf1900, kStartOf1900 + 86400 * 400, int64_t{0}, int64_t{1700000000}}) {
    EXPECT_EQ(WriteTimeOrZeroBefore1900(moment), moment) << moment;
  }
}

}  // namespace

#include "catalogue/FileInformation.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace {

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
  ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000123), QFileDevice::FileModificationTime));
  file.close();

  const FileInformation information = ReadFileInformation(path);
  QFile::remove(path);
  EXPECT_EQ(information.fileName, "huge.jpg");
  EXPECT_EQ(information.sizeKiB, 4882812);
  EXPECT_EQ(information.lastWriteTime, 1700000123);
}

TEST(FileInformation, AMissingFileGivesItsNameAndZeros) {
  const FileInformation information = ReadFileInformation(testenv::Root() + "/nowhere/gone.kd2");
  EXPECT_EQ(information.fileName, "gone.kd2");
  EXPECT_EQ(information.sizeKiB, 0);
  EXPECT_EQ(information.lastWriteTime, 0);
}

TEST(FileInformation, TimesBefore1900AreZero) {
  constexpr int64_t kStartOf1900 = -2208988800;
  EXPECT_EQ(LocalCalendarTime(kStartOf1900 - 86400 * 400), 0);
  EXPECT_EQ(LocalCalendarTime(kStartOf1900 + 86400 * 400), kStartOf1900 + 86400 * 400);
  EXPECT_EQ(LocalCalendarTime(0), 0);
  EXPECT_EQ(LocalCalendarTime(1700000000), 1700000000);
}

}  // namespace

/*
 * Runs the probe program as a separate process and checks its exit code and the tab-separated
 * lines it prints. RunProbe starts it and splits its output; the tests write a fixture picture
 * where they need one and look for whole lines, so a changed key or value fails them.
 */
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "tools/fixtures/LargePictures.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The exit code is set on every call, to -1 unless the probe ended normally within 60 seconds. One
// still running then is killed when the QProcess is destroyed.
QStringList RunProbe(const QStringList& arguments, int* exitCode) {
  QProcess probe;
  probe.start(testenv::BuildDir() + "/bin/pictavo-probe", arguments);
  // A probe that did not start, hung or crashed has no exit code worth comparing.
  const bool exited = probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit;
  *exitCode = exited ? probe.exitCode() : -1;
  return QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(Probe, ReportsEveryOperationForEachCodeAndTheShootingFields) {
  const QString path = testenv::MakeTempDir("probe") + "/photo.jpg";
  fixtures::PictureOptions options;
  options.xDpi = options.yDpi = 300;
  options.orientation = 6;
  options.exif = {fixtures::Ascii(272, "Z-9"), fixtures::Rational(33437, 28, 10)};
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(300, 200), options));
  int exitCode = -1;
  const QStringList lines = RunProbe({path}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  // Orientation 6 swaps the sides to 200 by 300 pixels: at 300 dpi, 200 * 254 / 300 gives 169 and
  // 300 gives 254.
  for (const char* expected : {"decoder_code\t4", "code4.physical_size\t0,0,169,254", "code4.thumbnail\tdrawn",
                               "code3.physical_size\t0,0,169,254", "code4.page_count\t1", "tiff_layout_test\tfail",
                               "deep_colour\t0", "shooting.model\tZ-9", "shooting.f_number\tF2.8"})
    EXPECT_TRUE(lines.contains(expected)) << expected;
  // The lookahead leaves out the shooting.result line, so just the 28 fields are counted.
  EXPECT_EQ(lines.filter(QRegularExpression("^shooting\\.(?!result\\t)[a-z_]+\\t")).size(), 28);
}

TEST(Probe, ReportsALargeFormatPictureFromItsHeader) {
  const QString path = testenv::MakeTempDir("probe-large") + "/large-format.tif";
  fixtures::FlatTiff picture;
  // At 300 dpi, 17000 * 254 / 300 is 14393 tenths of a millimetre.
  picture.width = picture.height = 17000;
  picture.make = "Brightline";
  picture.model = "Scan 17";
  ASSERT_TRUE(fixtures::WriteFlatTiff(path, picture));
  int exitCode = -1;
  const QStringList lines = RunProbe({path}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  for (const char* expected : {"decoder_code\t7", "code7.physical_size\t0,0,14393,14393", "code7.page_count\t1",
                               "code6.physical_size\t0,0,14393,14393", "code6.page_count\t1",
                               "shooting.make\tBrightline", "shooting.model\tScan 17"})
    EXPECT_TRUE(lines.contains(expected)) << expected;
}

TEST(Probe, OnlyAWrongCommandLineIsAnError) {
  int exitCode = -1;
  RunProbe({}, &exitCode);
  EXPECT_EQ(exitCode, 2);
  // An unreadable path is a result to report, not a usage error.
  RunProbe({"/no/such/file.jpg"}, &exitCode);
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

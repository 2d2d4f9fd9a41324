/*
 * Exercises the colour code from the bottom up: profiles, transforms between two profiles, colour
 * difference, conversion of whole QImages, and the joining of a profile's chunks from a JPEG's
 * head. Converted sends one pixel through a transform and ExpectNear compares it channel by
 * channel, with a tolerance for 8-bit rounding. Where rounding makes channels a poor measure, the
 * colours are compared in Lab instead. The JPEG streams are built in memory by JpegWithChunks, so
 * those tests need no picture files.
 */
#include "platform/colour/ColourDifference.h"
#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"
#include "platform/colour/ImageConversion.h"
#include "platform/colour/JpegIccChunks.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>


#include <array>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Rgb = std::array<uint8_t, 3>;

// Without a transform this records a failure and returns black, so the caller's own comparison
// still runs. It uses EXPECT because gtest's ASSERT macros return without a value and need a void
// function.
Rgb Converted(const IccProfile& from, const IccProfile& to, Rgb pixel,
              RenderingIntent intent = RenderingIntent::RelativeColorimetric) {
  const auto transform = ColourTransform::Between(from, PixelLayout::Rgb8, to, PixelLayout::Rgb8, intent);
  EXPECT_TRUE(transform);
  Rgb out{};
  if (transform) transform->Apply(pixel.data(), out.data(), 1);
  return out;
}

// The channels are promoted to int before the subtraction, so 3 against 5 gives -2 and a distance
// of 2, not a wrapped byte.
void ExpectNear(Rgb actual, Rgb expected, int tolerance = 1) {
  for (int c = 0; c < 3; ++c)
    EXPECT_LE(std::abs(actual[c] - expected[c]), tolerance) << "channel " << c << ": " << int(actual[c]) << " vs "
                                                           << int(expected[c]);
}

TEST(IccProfile, BuiltInProfilesHaveTheirModelsAndReopenFromTheirBytes) {
  struct Case {
    IccProfile profile;
    ColourModel model;
  } cases[] = {{IccProfile::Srgb(), ColourModel::Rgb},
               {IccProfile::AdobeRgb(), ColourModel::Rgb},
               {IccProfile::ProPhotoRgb(), ColourModel::Rgb},
               {IccProfile::DisplayP3(), ColourModel::Rgb},
               {IccProfile::GreyGamma22(), ColourModel::Grey}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.profile.Model(), c.model) << c.profile.Description().toStdString();
    EXPECT_FALSE(c.profile.Description().isEmpty());
    // The reopened profile must equal the first as well as parse, because the cache test below
    // relies on a profile rebuilt from bytes counting as the same one.
    const auto reopened = IccProfile::FromBytes(c.profile.Bytes());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(*reopened, c.profile);
    EXPECT_EQ(reopened->Description(), c.profile.Description());
  }
  EXPECT_FALSE(IccProfile::Srgb() == IccProfile::AdobeRgb());
}

TEST(IccProfile, RefusesBytesThatAreNoProfile) {
  const QByteArray srgb = IccProfile::Srgb().Bytes();
  // The third entry has a genuine beginning but is cut in half, so a good start alone must not be
  // enough. The last is one byte longer than kMaxBytes.
  const QByteArray refused[] = {QByteArray(), QByteArray("not a colour profile at all"), srgb.left(srgb.size() / 2),
                                QByteArray(128, '\0'), QByteArray(int(IccProfile::kMaxBytes + 1), 'x')};
  for (const QByteArray& bytes : refused) EXPECT_FALSE(IccProfile::FromBytes(bytes)) << bytes.size() << " bytes";
}

TEST(IccProfile, ReadsAProfileFileAndRefusesAMissingOneAndAFifo) {
  const QString folder = testenv::MakeTempDir("colour-profile-file");
  const QString path = folder + "/wide.icc";
  testenv::WriteTextFile(path, IccProfile::DisplayP3().Bytes());
  const auto read = IccProfile::FromFile(path.toStdString());
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, IccProfile::DisplayP3());
  EXPECT_FALSE(IccProfile::FromFile((folder + "/missing.icc").toStdString()));
  // No writer ever opens it: a reader that opened it for reading would wait for ever.
  ASSERT_TRUE(testenv::MakeFifo(folder + "/fifo.icc"));
  EXPECT_FALSE(IccProfile::FromFile((folder + "/fifo.icc").toStdString()));
}

TEST(ColourTransform, ConvertsKnownColoursBetweenRgbSpaces) {
  const IccProfile srgb = IccProfile::Srgb(), adobe = IccProfile::AdobeRgb(), p3 = IccProfile::DisplayP3();
  // A camera's Adobe RGB file of sRGB's (0, 200, 0) stores about (113, 199, 48).
  ExpectNear(Converted(srgb, adobe, {0, 200, 0}), {113, 199, 48}, 2);
  // Back, sRGB's steep curve near zero turns the file's rounding into a few steps of red and
  // blue, but the colour is the same.
  const Rgb stored{113, 199, 48}, back = Converted(adobe, srgb, stored);
  // Each pixel is turned into Lab through the profile of its own space, so the two can be compared
  // although their channel values differ.
  EXPECT_LT(DeltaE2000(LabColours(adobe, PixelLayout::Rgb8, stored.data(), 1)[0],
                       LabColours(srgb, PixelLayout::Rgb8, back.data(), 1)[0]),
            1.0);
  // sRGB's red lies well inside Display P3.
  ExpectNear(Converted(srgb, p3, {255, 0, 0}), {234, 51, 35}, 2);
  // White and black stay themselves between every pair (relative intent, black-point
  // compensation), and sRGB to itself changes nothing.
  for (const IccProfile& to : {adobe, p3, IccProfile::ProPhotoRgb()}) {
    ExpectNear(Converted(srgb, to, {255, 255, 255}), {255, 255, 255});
    ExpectNear(Converted(srgb, to, {0, 0, 0}), {0, 0, 0});
  }
  // Tolerance 0 here: with the same profile on both sides even the dark {1, 2, 3} must come back
  // exactly, without a rounding step.
  for (Rgb pixel : {Rgb{12, 130, 250}, Rgb{200, 150, 120}, Rgb{1, 2, 3}}) ExpectNear(Converted(srgb, srgb, pixel), pixel, 0);
}

TEST(ColourTransform, IsSharedFromTheCacheAndRefusesLayoutsThatDoNotFitTheProfile) {
  const IccProfile srgb = IccProfile::Srgb(), grey = IccProfile::GreyGamma22();
  const auto first = ColourTransform::Between(srgb, PixelLayout::Bgra8, grey, PixelLayout::Grey8);
  ASSERT_TRUE(first);
  // The source profile is a new object made from the same bytes, so getting the same transform
  // back means that it is found by content and not by object.
  EXPECT_EQ(ColourTransform::Between(*IccProfile::FromBytes(srgb.Bytes()), PixelLayout::Bgra8, grey, PixelLayout::Grey8),
            first);
  // The intent is part of what tells transforms apart; leaving it out of the lookup would hand a
  // caller the wrong rendering.
  EXPECT_NE(ColourTransform::Between(srgb, PixelLayout::Bgra8, grey, PixelLayout::Grey8, RenderingIntent::Perceptual),
            first);
  // A layout has to fit the colour model of its profile: sRGB takes neither one grey channel nor
  // four CMYK ones, on the source side or the target side.
  EXPECT_FALSE(ColourTransform::Between(srgb, PixelLayout::Grey8, grey, PixelLayout::Grey8));
  EXPECT_FALSE(ColourTransform::Between(srgb, PixelLayout::Rgb8, srgb, PixelLayout::Cmyk8));
}

TEST(ColourTransform, ConvertsRowsWithStridesAndKeepsAlpha) {
  // Two rows of two BGRA pixels, each row padded to 12 bytes: sRGB to itself gives the colours
  // back, copies the alpha bytes and leaves the padding alone.
  const std::vector<uint8_t> in = {128, 128, 128, 40, 255, 255, 255, 200, 9, 9, 9, 9,
                                   0,   0,   0,   255, 64, 64, 64, 7,    9, 9, 9, 9};
  // The filler 0xEE differs from the 9s that pad the input, so padding that was copied shows up
  // just as padding that was overwritten.
  std::vector<uint8_t> out(in.size(), 0xEE);
  const auto transform =
      ColourTransform::Between(IccProfile::Srgb(), PixelLayout::Bgra8, IccProfile::Srgb(), PixelLayout::Bgra8);
  ASSERT_TRUE(transform);
  transform->ApplyRows(in.data(), 12, out.data(), 12, 2, 2);
  for (int row = 0; row < 2; ++row) {
    // Bytes 0 to 7 of a row are its two pixels, alpha included; row 1 starts at byte 12, not 8.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[row * 12 + i], in[row * 12 + i]) << row << " " << i;
    for (int i = 8; i < 12; ++i) EXPECT_EQ(out[row * 12 + i], 0xEE) << "padding written";
  }
}

TEST(ColourTransform, MayBeAppliedFromSeveralThreadsAtOnce) {
  const auto transform =
      ColourTransform::Between(IccProfile::AdobeRgb(), PixelLayout::Rgb8, IccProfile::Srgb(), PixelLayout::Rgb8);
  ASSERT_TRUE(transform);
  std::vector<uint8_t> pixels(3 * 4096);
  // The product wraps at 256, so byte 37 holds 259 - 256 = 3. As 7 is odd, each run of 256 bytes
  // contains every value once.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
  std::vector<uint8_t> expected(pixels.size());
  transform->Apply(pixels.data(), expected.data(), 4096);
  // Every thread writes to a buffer of its own, allocated before the first one starts. Only the
  // transform and the input are shared, and the input is just read.
  std::vector<std::vector<uint8_t>> results(4, std::vector<uint8_t>(pixels.size()));
  std::vector<std::thread> threads;
  for (auto& result : results)
    threads.emplace_back([&] {
      // Repeated so that the threads are likely to overlap. The captured result refers to the
      // element in results, which outlives the loop that starts the threads.
      for (int round = 0; round < 20; ++round) transform->Apply(pixels.data(), result.data(), 4096);
    });
  // All threads must have finished before their buffers are read.
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(ColourDifference, MatchesPublishedCiede2000PairsAndMeasuresWhite) {
  // Pairs and differences from the CIEDE2000 test data of Sharma, Wu and Dalal (2005).
  struct Case {
    CieLab one, other;
    double difference;
  } cases[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
               {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
               {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
               {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082}};
  for (const Case& c : cases) EXPECT_NEAR(DeltaE2000(c.one, c.other), c.difference, 1e-4);

  const std::vector<uint8_t> whiteAndBlack = {255, 255, 255, 0, 0, 0};
  const auto lab = LabColours(IccProfile::Srgb(), PixelLayout::Rgb8, whiteAndBlack.data(), 2);
  ASSERT_EQ(lab.size(), 2u);
  EXPECT_NEAR(lab[0].L, 100, 0.1);
  EXPECT_NEAR(lab[0].a, 0, 0.1);
  EXPECT_NEAR(lab[1].L, 0, 0.1);
  // Two pairs with known differences check the summary: the mean is (2.0425 + 27.1492) / 2 =
  // 14.59585 and the maximum 27.1492.
  const DeltaESummary summary = CompareColours({cases[0].one, cases[2].one}, {cases[0].other, cases[2].other});
  EXPECT_NEAR(summary.mean, (2.0425 + 27.1492) / 2, 1e-3);
  EXPECT_NEAR(summary.max, 27.1492, 1e-3);
}

TEST(ImageConversion, ConvertsQtImagesAndKeepsTransparency) {
  // The Adobe RGB pixel is itself converted from sRGB (120, 160, 80), so the way back should give
  // that colour, within 2 for the two roundings.
  const Rgb inAdobe = Converted(IccProfile::Srgb(), IccProfile::AdobeRgb(), {120, 160, 80});
  QImage adobe(2, 1, QImage::Format_ARGB32);
  adobe.setPixel(0, 0, qRgba(inAdobe[0], inAdobe[1], inAdobe[2], 255));
  adobe.setPixel(1, 0, qRgba(inAdobe[0], inAdobe[1], inAdobe[2], 100));
  const QImage srgb = ConvertedImage(adobe, IccProfile::AdobeRgb(), IccProfile::Srgb());
  ASSERT_EQ(srgb.format(), QImage::Format_ARGB32);
  ExpectNear({uint8_t(qRed(srgb.pixel(0, 0))), uint8_t(qGreen(srgb.pixel(0, 0))), uint8_t(qBlue(srgb.pixel(0, 0)))},
             {120, 160, 80}, 2);
  EXPECT_EQ(qAlpha(srgb.pixel(1, 0)), 100);

  QImage grey(1, 1, QImage::Format_Grayscale8);
  grey.fill(128);
  const QImage shown = ConvertedImage(grey, IccProfile::GreyGamma22(), IccProfile::Srgb());
  ASSERT_EQ(shown.format(), QImage::Format_RGB32);
  const QRgb pixel = shown.pixel(0, 0);
  EXPECT_EQ(qRed(pixel), qGreen(pixel));
  EXPECT_EQ(qGreen(pixel), qBlue(pixel));
  // Gamma 2.2 and sRGB's curve nearly agree at mid grey.
  EXPECT_NEAR(qRed(pixel), 128, 4);
  // A grey image tagged with an RGB profile still converts to a colour image, although
  // ColourTransform refuses Grey8 for such a profile.
  EXPECT_TRUE(ConvertedImage(grey, IccProfile::Srgb(), IccProfile::Srgb()).format() == QImage::Format_RGB32);
}

}  // namespace

namespace {

// A JPEG's head: SOI, then APP2 "ICC_PROFILE" chunks (place, count, data), then a scan.
QByteArray JpegWithChunks(const std::vector<std::tuple<int, int, QByteArray>>& chunks) {
  QByteArray jpeg("\xFF\xD8", 2);
  for (const auto& [place, count, data] : chunks) {
    // The length counts its own 2 bytes, the 12 of the tag with its zero, and one each for place
    // and count. For 100 data bytes it is 116, stored as 00 74.
    const int length = 2 + 14 + int(data.size());
    jpeg += QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF);
    // The explicit 12 keeps the zero byte that ends the tag; without a length the array would stop
    // before it.
    jpeg += QByteArray("ICC_PROFILE\0", 12) + char(place) + char(count) + data;
  }
  return jpeg + QByteArray("\xFF\xDA\x00\x02\xFF\xD9", 6);
}

TEST(JpegIccChunks, JoinsChunksInTheirStatedOrderAndRefusesIncompleteOrContradictorySets) {
  const QByteArray a(100, 'a'), b(50, 'b'), c(7, 'c');
  EXPECT_EQ(JpegIccProfile(JpegWithChunks({{1, 3, a}, {2, 3, b}, {3, 3, c}})), a + b + c);
  // The chunks lie in the file as 3, 1, 2, so the stated places decide the order and not the
  // position.
  EXPECT_EQ(JpegIccProfile(JpegWithChunks({{3, 3, c}, {1, 3, a}, {2, 3, b}})), a + b + c);
  const std::vector<std::tuple<int, int, QByteArray>> refused[] = {
      {{1, 3, a}, {3, 3, c}},             // one missing
      {{1, 2, a}, {1, 2, b}},             // the same place twice
      {{1, 2, a}, {2, 3, b}},             // the count changes
      {{0, 1, a}},                        // places start at 1
      {{2, 1, a}},                        // beyond the count
      {},                                 // none at all
  };
  for (const auto& chunks : refused) EXPECT_FALSE(JpegIccProfile(JpegWithChunks(chunks))) << chunks.size();
  // Chunks after the first scan belong to no profile the decoders read.
  QByteArray late = JpegWithChunks({});
  // The empty head is 8 bytes long, so the chunk goes in at 6, behind the scan header and before
  // the end marker. The mid call skips the other stream's 2-byte SOI and takes marker and length
  // (4), tag, place and count (14) and the data (100).
  late.insert(late.size() - 2, JpegWithChunks({{1, 1, a}}).mid(2, 4 + 14 + a.size()));
  EXPECT_FALSE(JpegIccProfile(late));
  EXPECT_FALSE(JpegIccProfile(QByteArray("not a jpeg")));
}

}  // namespace

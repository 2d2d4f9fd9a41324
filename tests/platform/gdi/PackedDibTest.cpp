/*
 * Checks the memory layout of packed 24-bit bitmaps and the limit on their size.
 */
#include "platform/gdi/PackedDib.h"

#include <gtest/gtest.h>

namespace {

TEST(PackedDib, StoresBottomRowFirstInBlueGreenRedWithPaddedRows) {
  QImage picture(5, 2, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 0));
  picture.setPixel(0, 0, qRgb(255, 128, 1));  // top-left
  auto dib = PackedDib::FromImage(picture);
  ASSERT_NE(dib, nullptr);
  // Five pixels take 15 bytes, padded to a multiple of four.
  EXPECT_EQ(dib->Stride(), 16);
  EXPECT_EQ(dib->Bytes().size(), 40 + 16 * 2);
  EXPECT_EQ(dib->Header().biBitCount, 24);
  // With two rows stored from the bottom up, row 1 is the picture's top.
  const uint8_t* top = dib->StoredRow(1);
  EXPECT_EQ(top[0], 1);
  EXPECT_EQ(top[1], 128);
  EXPECT_EQ(top[2], 255);
  EXPECT_EQ(dib->ToImage(), picture);
}

TEST(PackedDib, RefusesRowsBeyondTwoGigabytes) {
  // 24 × this width wraps a 32-bit product around to a few bytes.
  EXPECT_EQ(PackedDib::Create24(178956971, 4), nullptr);
  // The width times 24 is 2^32 + 8 bits, which needs 536870913 bytes, padded to 536870916. Four
  // such rows exceed 2^31 - 1.
  EXPECT_EQ(PackedDib::RowBytes(178956971, 24), 536870916);
}

}  // namespace

/*
 * Tries one file under each decoder code from 0 to 12, then through the calls that take no code; a
 * BackBuffer shared by the drawing attempts shows at the end whether one of them painted.
 */
#include "tests/imaging/FacadeRefusal.h"

#include "imaging/ImageAccess.h"
#include "tests/imaging/ImagingTestSupport.h"

#include <gtest/gtest.h>

namespace imagingtest {

void ExpectEveryFacadeOperationRefuses(ImageAccess& access, const QString& path) {
  BackBuffer buffer(32, 32);
  for (uint16_t code = 0; code <= 12; ++code) {
    SCOPED_TRACE(code);
    const DrawRequest request = RequestFor(path, buffer.dc, code, 32, 32);
    EXPECT_TRUE(access.GetPhysicalSize(path, code, 0).IsEmpty());
    EXPECT_EQ(access.GetPhysicalSizeWithFallback(path, code), FALSE);
    EXPECT_EQ(access.DrawImage(request), FALSE);
    EXPECT_EQ(access.PrintImage(request), FALSE);
    EXPECT_EQ(access.DrawThumbnail(request), FALSE);
    EXPECT_EQ(access.GetPageCount(path, code), 0);
    ShootingInfo info;
    access.ReadShootingInfo(path, code, info);  // the Exif reader answers 1 for some files
    EXPECT_EQ(info.make, "");
  }
  EXPECT_EQ(access.Lead().IsDeepColourFile(path), FALSE);
  EXPECT_FALSE(access.Gdiplus().PassesTiffLayoutTest(path));
  EXPECT_TRUE(access.Gdiplus().GetSizeAt72Dpi(path, 0).IsEmpty());
  // The centre was black before the first attempt, so a colour here would come from a call that
  // painted before it failed.
  EXPECT_EQ(buffer.At(16, 16), qRgb(0, 0, 0));
}

}  // namespace imagingtest

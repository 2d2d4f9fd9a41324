// A picture with an alpha channel lies on white wherever it goes: on screen, in thumbnails and
// on paper, through both engines. The back buffers start black, so a dropped alpha shows.
#include "imaging/ImageAccess.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/TransparentPictures.h"

#include <gtest/gtest.h>

namespace {

using imagingtest::BackBuffer;

enum class Operation { Draw, Thumbnail, Print };

BOOL RunOperation(ImageAccess& access, Operation operation, const DrawRequest& request) {
  switch (operation) {
    case Operation::Draw: return access.DrawImage(request);
    case Operation::Thumbnail: return access.DrawThumbnail(request);
    case Operation::Print: return access.PrintImage(request);
  }
  return FALSE;
}

TEST(Transparency, TransparentPartsAreWhiteEverywhereInBothEngines) {
  const QString dir = testenv::MakeTempDir("transparency");
  ImageAccess access;
  for (bool grey : {false, true}) {
    const QString path = dir + (grey ? "/grey-alpha.tif" : "/rgba.tif");
    ASSERT_TRUE(fixtures::WriteTransparentTiff(path, fixtures::TransparentQuadrantPicture(64, 64), grey));
    for (uint16_t code : {7, 6}) {
      for (Operation operation : {Operation::Draw, Operation::Thumbnail, Operation::Print}) {
        SCOPED_TRACE(testing::Message() << path.toStdString() << " code " << code << " operation " << int(operation));
        BackBuffer buffer(64, 64);
        ASSERT_EQ(RunOperation(access, operation, imagingtest::RequestFor(path, buffer.dc, code, 64, 64)), TRUE);
        EXPECT_EQ(buffer.QuadrantAt(48, 48), 3);  // the transparent quadrant
        const QColor opaque(buffer.At(16, 16));
        if (grey) {
          EXPECT_NEAR(opaque.red(), qGray(qRgb(255, 0, 0)), 12);
        } else {
          EXPECT_EQ(buffer.QuadrantAt(16, 16), 0);
        }
      }
    }
  }
}

}  // namespace

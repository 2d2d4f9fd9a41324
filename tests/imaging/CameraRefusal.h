#pragma once

#include "imaging/CameraDecoder.h"
#include "imaging/ShootingInfo.h"
#include "tests/imaging/ImagingTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace imagingtest {

// What the camera decoder answers, under each of `codes`, for a file it may not or cannot read.
inline void ExpectCameraRefuses(CameraDecoder& camera, const QString& path, BackBuffer& buffer,
                                std::initializer_list<uint16_t> codes) {
  for (uint16_t code : codes) {
    SCOPED_TRACE(code);
    const DrawRequest request = RequestFor(path, buffer.dc, code, 32, 32);
    EXPECT_TRUE(camera.GetRawSize(path, code).IsEmpty());
    EXPECT_EQ(camera.Draw(request), FALSE);
    EXPECT_EQ(camera.Print(request), FALSE);
    EXPECT_EQ(camera.DrawThumbnail(request), FALSE);
    ShootingInfo info;
    EXPECT_EQ(camera.ReadRawInfo(path, info), FALSE);
    EXPECT_EQ(camera.FillInfoGapsFromRaw(path, info), FALSE);
  }
}

}  // namespace imagingtest

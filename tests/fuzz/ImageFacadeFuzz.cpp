// The image facade on hostile bytes: measuring, page counts, shooting information and a
// thumbnail through every decoder code, each answering an error or a result, never a crash, a
// hang or a huge allocation (a picture past the decode budget answers 0 at once).
#include "imaging/ImageAccess.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>

namespace {

struct Route {
  uint16_t code;
  const char* name;
};

// Every code the facade routes, under the extension its files carry.
constexpr std::array kRoutes = {
    Route{1, "input.kd2"}, Route{2, "input.jpg"}, Route{3, "input.jpg"},  Route{4, "input.jpg"},
    Route{5, "input.tif"}, Route{6, "input.tif"}, Route{7, "input.tif"},  Route{8, "input.kdr"},
    Route{9, "input.tif"}, Route{10, "input.tif"}, Route{11, "input.jpg"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  if (!CurrentResources()) SetCurrentResources(ResourceLibrary::Load("409"));
  if (size == 0) return 0;
  const Route route = kRoutes[data[0] % kRoutes.size()];
  const QString path = fuzz::WriteInput(route.name, data + 1, size - 1);

  static ImageAccess access;
  access.GetPhysicalSize(path, route.code, 0);
  access.GetPageCount(path, route.code);
  ShootingInfo info;
  access.ReadShootingInfo(path, route.code, info);

  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(96, 96));
  access.DrawThumbnail(DrawRequest::Into(path, dc, route.code, {0, 0, 96, 96}));
  return 0;
}

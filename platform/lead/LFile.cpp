#include "platform/lead/LFile.h"

#include "platform/base/RegularFile.h"
#include "platform/lead/EngineLock.h"
#include "platform/lead/VipsPicture.h"

static L_INT BitsPerSample(VipsBandFormat format) {
  return L_INT(vips_format_sizeof(format) * 8);
}

L_INT LFile::GetInfo(FILEINFO* info, L_UINT, L_UINT) const {
  const lead_internal::EngineLock lock;
  if (!info) return ERROR_INV_PARAMETER;
  if (!regular_file::IsReadable(path_)) return ERROR_FILE_OPEN;
  const auto image = lead_internal::OpenPage(path_, 0);
  if (!image) return ERROR_FILE_FORMAT;
  FILEINFO result;
  // The sides as a loaded bitmap holds them: upright by the orientation.
  const bool swapped = lead_internal::OrientationSwapsSides(*image);
  result.Width = swapped ? image->height() : image->width();
  result.Height = swapped ? image->width() : image->height();
  // Grey with alpha counts four samples, as colour with alpha does: 16 bits per pixel in grey
  // order then always means 16-bit grey, never 8-bit grey with its alpha.
  const int bands = image->bands() == 2 ? 4 : image->bands();
  result.BitsPerPixel = bands * BitsPerSample(image->format());
  result.Order = bands == 1 ? ORDER_GRAY : ORDER_BGR;
  result.TotalPages = image->get_typeof("n-pages") ? std::max(1, image->get_int("n-pages")) : 1;
  const double xDpi = lead_internal::DotsPerInchX(*image), yDpi = lead_internal::DotsPerInchY(*image);
  result.XResolution = L_INT((swapped ? yDpi : xDpi) + 0.5);
  result.YResolution = L_INT((swapped ? xDpi : yDpi) + 0.5);
  *info = result;
  return SUCCESS;
}

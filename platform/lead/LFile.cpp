#include "platform/lead/LFile.h"

#include "platform/lead/VipsPicture.h"

#include <QFileInfo>

static L_INT BitsPerSample(VipsBandFormat format) {
  return L_INT(vips_format_sizeof(format) * 8);
}

L_INT LFile::GetInfo(FILEINFO* info, L_UINT, L_UINT) const {
  if (!info) return ERROR_INV_PARAMETER;
  if (!QFileInfo(path_).isFile()) return ERROR_FILE_OPEN;
  const auto image = lead_internal::OpenPage(path_, 0);
  if (!image) return ERROR_FILE_FORMAT;
  FILEINFO result;
  result.Width = image->width();
  result.Height = image->height();
  result.BitsPerPixel = image->bands() * BitsPerSample(image->format());
  result.Order = image->bands() <= 2 ? ORDER_GRAY : ORDER_BGR;
  result.TotalPages = image->get_typeof("n-pages") ? std::max(1, image->get_int("n-pages")) : 1;
  result.XResolution = L_INT(lead_internal::DotsPerInchX(*image) + 0.5);
  result.YResolution = L_INT(lead_internal::DotsPerInchY(*image) + 0.5);
  *info = result;
  return SUCCESS;
}

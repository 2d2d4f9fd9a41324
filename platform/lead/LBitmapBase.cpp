#include "platform/lead/LBitmapBase.h"

#include "platform/base/DecodeBudget.h"
#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"
#include "platform/lead/EngineLock.h"
#include "platform/lead/LFile.h"
#include "platform/lead/VipsPicture.h"

#include <QFile>

#include <cmath>

using lead_internal::AsRgb8;
using lead_internal::EngineLock;

LBitmapBase::LBitmapBase() = default;
LBitmapBase::~LBitmapBase() = default;

L_INT LBitmapBase::Load(const QString& path, L_INT bitsPerPixel, L_INT, L_INT page) {
  const EngineLock lock;
  if (!regular_file::IsReadable(path)) return ERROR_FILE_OPEN;
  const auto opened = lead_internal::OpenPage(path, std::max(0, page - 1));
  if (!opened) return ERROR_FILE_FORMAT;
  return Adopt(*opened, bitsPerPixel, 1, QSize(opened->width(), opened->height()));
}

L_INT LBitmapBase::LoadForSize(const QString& path, QSize atLeast, L_INT bitsPerPixel, L_INT order, L_INT page) {
  const EngineLock lock;
  if (!regular_file::IsReadable(path)) return ERROR_FILE_OPEN;
  if (atLeast.isEmpty()) return Load(path, bitsPerPixel, order, page);
  const auto loader = lead_internal::LoaderFor(path);
  if (!loader) return ERROR_FILE_FORMAT;
  if (!loader->IsJpeg()) return LoadReducedTiff(*loader, path, std::max(0, page - 1), atLeast, bitsPerPixel);
  const auto header = lead_internal::OpenPage(*loader, path, 0);
  if (!header) return ERROR_FILE_FORMAT;
  // The target is upright; the shrink is chosen on the stored sides.
  if (lead_internal::OrientationSwapsSides(*header)) atLeast.transpose();
  int shrink = 8;
  while (shrink > 1 && (header->width() / shrink < atLeast.width() || header->height() / shrink < atLeast.height()))
    shrink /= 2;
  const auto opened = shrink > 1 ? lead_internal::OpenPage(*loader, path, 0, shrink) : header;
  if (!opened) return ERROR_FILE_FORMAT;
  // The decoder still works through every block of the full picture.
  return Adopt(*opened, bitsPerPixel, 1.0 / shrink, QSize(header->width(), header->height()));
}

// Scanners and large-format tools store smaller copies of a big picture beside it (sub-IFDs,
// largest first); the smallest that still covers the target is read instead of the picture.
L_INT LBitmapBase::LoadReducedTiff(const lead_internal::Loader& loader, const QString& path, int page,
                                   QSize atLeast, L_INT bitsPerPixel) {
  const auto full = lead_internal::OpenPage(loader, path, page);
  if (!full) return ERROR_FILE_FORMAT;
  if (lead_internal::OrientationSwapsSides(*full)) atLeast.transpose();
  const int levels = full->get_typeof("n-subifds") ? full->get_int("n-subifds") : 0;
  for (int level = levels - 1; level >= 0; --level) {
    const auto reduced = lead_internal::OpenPage(loader, path, page, 1, level);
    if (!reduced || reduced->width() < atLeast.width() || reduced->height() < atLeast.height()) continue;
    const QSize size(reduced->width(), reduced->height());
    const L_INT adopted = Adopt(*reduced, bitsPerPixel, 1, size, &*full);
    // A level's own resolution tag is not always scaled: the picture's physical size is kept.
    const double scale = double(size.width()) / full->width();
    SetResolution(L_INT(lead_internal::DotsPerInchX(*full) * scale + 0.5),
                  L_INT(lead_internal::DotsPerInchY(*full) * scale + 0.5));
    return adopted;
  }
  return LoadShrunkTiff(loader, path, page, atLeast, bitsPerPixel, *full);
}

// Without a level that covers the target, the page is read once, top to bottom, and reduced to
// the smallest size that still covers it as it streams: only the reduced picture is ever held.
L_INT LBitmapBase::LoadShrunkTiff(const lead_internal::Loader& loader, const QString& path, int page, QSize atLeast,
                                  L_INT bitsPerPixel, const vips::VImage& full) {
  const QSize fullSize(full.width(), full.height());
  const double scale = std::max(double(atLeast.width()) / fullSize.width(), double(atLeast.height()) / fullSize.height());
  if (scale > 0.5) return Adopt(full, bitsPerPixel, 1, fullSize);
  if (!FitsDecodeBudget(fullSize.width(), fullSize.height(), 0)) return ERROR_NO_MEMORY;
  const lead_internal::CachesForOneThread oneThread;
  const auto streamed = lead_internal::OpenPage(loader, path, page, 1, -1, true);
  if (!streamed) return ERROR_FILE_FORMAT;
  try {
    const vips::VImage reduced = streamed->resize(scale);
    vips::VImage held;
    lead_internal::ComputeChecked(
        [&] { held = lead_internal::ComputedInBands(bitsPerPixel == 24 ? AsRgb8(reduced) : reduced); });
    const L_INT adopted = Adopt(held, bitsPerPixel, 1, fullSize, &full);
    SetResolution(L_INT(lead_internal::DotsPerInchX(full) * scale + 0.5),
                  L_INT(lead_internal::DotsPerInchY(full) * scale + 0.5));
    return adopted;
  } catch (const vips::VError&) {
    vips_error_clear();
    return ERROR_FILE_FORMAT;
  }
}

// The picture is held as its Exif orientation shows it, mirrors included: every use of the
// bitmap (measuring, painting, printing, saving) sees it upright.
L_INT LBitmapBase::Adopt(const vips::VImage& opened, L_INT bitsPerPixel, double scale, QSize decoded,
                         const vips::VImage* page) {
  try {
    vips::VImage oriented = opened;
    if (page && page->get_typeof(VIPS_META_ORIENTATION) != 0) {
      oriented = opened.copy();
      oriented.set(VIPS_META_ORIENTATION, page->get_int(VIPS_META_ORIENTATION));
    }
    const vips::VImage upright = oriented.autorot();
    vips::VImage image = bitsPerPixel == 24 ? AsRgb8(upright) : upright;
    // A level computed ahead has lost the page's metadata: the page tells the colours.
    profile_ = lead_internal::ProfileOfRgb8(page ? *page : upright);
    xDpi_ = L_INT(lead_internal::DotsPerInchX(opened) * scale + 0.5);
    yDpi_ = L_INT(lead_internal::DotsPerInchY(opened) * scale + 0.5);
    if (lead_internal::OrientationSwapsSides(oriented)) std::swap(xDpi_, yDpi_);
    image_ = std::make_unique<vips::VImage>(image);
    decoded_ = decoded;
    damaged_ = false;
    return SUCCESS;
  } catch (const vips::VError&) {
    vips_error_clear();
    return ERROR_FILE_FORMAT;
  }
}

void LBitmapBase::Free() { image_.reset(); }
bool LBitmapBase::IsAllocated() const { return image_ != nullptr; }

L_INT LBitmapBase::GetWidth() const { return image_ ? image_->width() : 0; }
L_INT LBitmapBase::GetHeight() const { return image_ ? image_->height() : 0; }
// Bands times sample size: three 16-bit bands give 48, one 8-bit grey band gives 8.
L_INT LBitmapBase::GetBitsPerPixel() const {
  return image_ ? L_INT(image_->bands() * vips_format_sizeof(image_->format()) * 8) : 0;
}

// Changes only the stated resolution, which Save writes out; the pixels are not resampled.
void LBitmapBase::SetResolution(L_INT xDpi, L_INT yDpi) {
  xDpi_ = xDpi;
  yDpi_ = yDpi;
}

L_INT LBitmapBase::Rotate(L_INT angle, L_UINT, uint32_t) {
  const EngineLock lock;
  if (!image_) return ERROR_NO_BITMAP;
  VipsAngle turn;
  switch (angle) {
    case 9000: turn = VIPS_ANGLE_D90; break;
    case 18000: turn = VIPS_ANGLE_D180; break;
    case 27000: turn = VIPS_ANGLE_D270; break;
    default: return ERROR_INV_PARAMETER;
  }
  try {
    *image_ = image_->rot(turn);
    // A turned picture is saved as it now stands: no reader may turn it again by the
    // orientation its source carried.
    image_->set(VIPS_META_ORIENTATION, 1);
    if (turn != VIPS_ANGLE_D180) std::swap(xDpi_, yDpi_);
    return SUCCESS;
  } catch (const vips::VError&) {
    vips_error_clear();
    return ERROR_NO_MEMORY;
  }
}

L_INT LBitmapBase::Reverse() {
  const EngineLock lock;
  if (!image_) return ERROR_NO_BITMAP;
  try {
    *image_ = image_->flip(VIPS_DIRECTION_HORIZONTAL);
    image_->set(VIPS_META_ORIENTATION, 1);
    return SUCCESS;
  } catch (const vips::VError&) {
    vips_error_clear();
    return ERROR_NO_MEMORY;
  }
}

// Takes any rectangle; an empty one is refused later, by LPaint::PaintDC.
L_INT LBitmapBase::SetDstRect(const LRect& rect) {
  destination_ = rect;
  return SUCCESS;
}

// The quality factor runs from 2 (finest) to 255 (smallest file); JPEG quality from 100 down to 1.
static int JpegQualityOf(L_INT qualityFactor) {
  // Maps the 253 steps of the factor onto 99 steps of quality: 2 gives 100, 128 gives 51 and 255
  // gives 1. Factors below 2 count as 2.
  const int clamped = std::clamp(qualityFactor, 2, 255);
  return int(std::lround(100.0 - (clamped - 2) * 99.0 / 253.0));
}

// Only the pixels, their resolution and their colour profile go into a saved file: the loaded
// file's other metadata describes a picture that may since have been turned or corrected.
static vips::VImage WithoutLoadedMetadata(vips::VImage picture) {
  // The list holds copies of the names, so fields can be removed while walking it; it must be
  // freed with g_strfreev.
  char** fields = vips_image_get_fields(picture.get_image());
  for (char** field = fields; *field; ++field) {
    const std::string name = *field;
    // The Exif block is rebuilt from its blob and from the "exif-" fields read out of it.
    const bool blob = vips_image_get_typeof(picture.get_image(), name.c_str()) == VIPS_TYPE_BLOB;
    const bool exif = name.rfind("exif-", 0) == 0;
    if ((blob && name != VIPS_META_ICC_NAME) || exif || name == VIPS_META_ORIENTATION) picture.remove(name.c_str());
  }
  g_strfreev(fields);
  return picture;
}

// libvips appends to its error buffer, so it is emptied here to keep this text out of the next
// failure's reason.
static QString TakeVipsError() {
  const QString text = QString::fromUtf8(vips_error_buffer()).trimmed();
  vips_error_clear();
  return text;
}

L_INT LBitmapBase::Save(const QString& path, L_INT format, L_INT bitsPerPixel, L_INT qualityFactor, L_UINT flags,
                        const void*) const {
  const EngineLock lock;
  lastSaveError_.clear();
  if (!image_) return ERROR_NO_BITMAP;
  if (damaged_) return ERROR_FILE_FORMAT;
  if (format != FILE_JPEG && format != FILE_TIF) return ERROR_FILE_FORMAT;
  if (!FitsDecodeBudget(decoded_.width(), decoded_.height(), 0)) return ERROR_NO_MEMORY;
  QString temporary;
  const int fd = file_renaming::CreateBeside(path, temporary);
  if (fd < 0) {
    lastSaveError_ = file_renaming::Reason(errno);
    return ERROR_FILE_WRITE;
  }
  const auto fail = [&](const QString& reason) {
    ::unlink(NativeName(temporary).constData());
    lastSaveError_ = reason;
    return ERROR_FILE_WRITE;
  };
  try {
    const bool deep = format == FILE_TIF && (bitsPerPixel == 48 || (bitsPerPixel == 0 && GetBitsPerPixel() >= 48));
    vips::VImage picture = deep ? image_->colourspace(VIPS_INTERPRETATION_RGB16) : AsRgb8(*image_);
    picture = WithoutLoadedMetadata(
        picture.copy(vips::VImage::option()->set("xres", xDpi_ / 25.4)->set("yres", yDpi_ / 25.4)));
    // The copy keeps the colours of its pixels, also where the file named them only by its Exif
    // tags or the pixels were rebuilt from a corrected DIB.
    if (!(profile_ == IccProfile::Srgb()))
      vips_image_set_blob_copy(picture.get_image(), VIPS_META_ICC_NAME, profile_.Bytes().constData(),
                               size_t(profile_.Bytes().size()));
    vips::VTarget target = vips::VTarget::new_to_descriptor(fd);
    lead_internal::ComputeChecked([&] {
      if (format == FILE_JPEG)
        picture.jpegsave_target(target, vips::VImage::option()->set("Q", JpegQualityOf(qualityFactor)));
      else
        picture.tiffsave_target(target, vips::VImage::option()->set("resunit", VIPS_FOREIGN_TIFF_RESUNIT_INCH));
    });
  } catch (const vips::VError&) {
    ::close(fd);
    damaged_ = true;
    return fail(TakeVipsError());
  }
  if (const int modeError = (flags & SAVE_NO_REPLACE) ? 0 : file_renaming::KeepModeOf(fd, path)) {
    ::close(fd);
    return fail(file_renaming::Reason(modeError));
  }
  if (const int error = file_renaming::Publish(fd, temporary, path, (flags & SAVE_NO_REPLACE) == 0))
    return fail(file_renaming::Reason(error));
  return SUCCESS;
}

std::unique_ptr<PackedDib> LBitmapBase::ConvertToDIB(L_UINT) const {
  const QImage pixels = Render();
  if (pixels.isNull()) return nullptr;
  auto dib = PackedDib::FromImage(pixels);
  return dib;
}

L_INT LBitmapBase::ConvertFromDIB(const BITMAPINFOHEADER* header, const uint8_t* bits) {
  const EngineLock lock;
  if (!header || !bits || header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight == 0)
    return ERROR_INV_PARAMETER;
  const int width = header->biWidth, height = std::abs(header->biHeight);
  const int64_t stride = PackedDib::RowBytes(width, 24);
  try {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = bits + size_t(header->biHeight > 0 ? height - 1 - y : y) * stride;
      uint8_t* out = rgb.data() + size_t(y) * width * 3;
      for (int x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
    vips::VImage wrapped = vips::VImage::new_from_memory(rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR);
    wrapped = wrapped.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    image_ = std::make_unique<vips::VImage>(wrapped.copy_memory());
    decoded_ = QSize(width, height);
    damaged_ = false;
    if (header->biXPelsPerMeter > 0 && header->biYPelsPerMeter > 0)
      SetResolution(L_INT(header->biXPelsPerMeter * 0.0254 + 0.5), L_INT(header->biYPelsPerMeter * 0.0254 + 0.5));
    return SUCCESS;
  } catch (const std::exception&) {
    vips_error_clear();
    return ERROR_NO_MEMORY;
  }
}

// Rendering holds the computed pixels twice: packed RGB, then the RGB32 copy.
constexpr int64_t kRenderBytesPerPixel = 3 + 4;

bool LBitmapBase::FitsBudget(QSize output) const {
  // Both sides count: a small output from a huge source still costs the full decoding.
  return FitsDecodeBudget(decoded_.width(), decoded_.height(), 0) &&
         FitsDecodeBudget(output.width(), output.height(), kRenderBytesPerPixel);
}

QImage LBitmapBase::Render(QSize size) const {
  const EngineLock lock;
  if (!image_ || damaged_) return {};
  const bool resized = size.isValid() && !size.isEmpty();
  if (!FitsBudget(resized ? size : QSize(image_->width(), image_->height()))) return {};
  try {
    vips::VImage picture = AsRgb8(*image_);
    if (resized && size != QSize(picture.width(), picture.height())) {
      const double horizontal = double(size.width()) / picture.width();
      const double vertical = double(size.height()) / picture.height();
      picture = picture.resize(horizontal, vips::VImage::option()->set("vscale", vertical));
    }
    return lead_internal::ToQImage(picture);
  } catch (const vips::VError&) {
    vips_error_clear();
    damaged_ = true;
    return {};
  }
}

L_INT LBitmapList::Load(const QString& path, L_INT bitsPerPixel, L_INT order) {
  LFile file;
  file.SetFileName(path);
  FILEINFO info;
  const L_INT result = file.GetInfo(&info);
  if (result != SUCCESS) return result;
  // Reached only on success, so a failed Load keeps the previous file and page count.
  path_ = path;
  bitsPerPixel_ = bitsPerPixel;
  order_ = order;
  pages_ = info.TotalPages;
  return SUCCESS;
}

L_INT LBitmapList::GetItem(L_INT index, LBitmapBase* bitmap) const {
  // Before a successful Load `pages_` is 0, so every index is refused.
  if (!bitmap || index < 0 || index >= pages_) return ERROR_INV_PARAMETER;
  return bitmap->Load(path_, bitsPerPixel_, order_, index + 1);
}

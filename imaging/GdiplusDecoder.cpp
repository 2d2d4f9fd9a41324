#include "imaging/GdiplusDecoder.h"

#include "imaging/ImageCorrection.h"
#include "imaging/LetterboxedThumbnail.h"
#include "imaging/NoThrow.h"
#include "imaging/Orientation.h"
#include "imaging/PhysicalSize.h"
#include "imaging/PropertyValues.h"
#include "platform/base/RegularFile.h"
#include "platform/gdiplus/EmbeddedThumbnail.h"
#include "platform/gdiplus/GpBitmap.h"
#include "platform/gdiplus/GpGraphics.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// The draw rectangle as (x, y, width, height): a picture drawn into a rectangle of its own size
// comes out pixel for pixel.
QRect PictureRect(const RECT& draw) { return QRect(draw.left, draw.top, draw.Width(), draw.Height()); }

// The target's size in the pixels of the context it is drawn into; a request that only asks
// (no context) gives its rectangle in pixels.
QSize DeviceSize(const QRect& target, const DeviceContext* dc) {
  const qreal ratio = dc ? dc->Ratio() : 1;
  return QSize(DevicePixels(target.width(), ratio), DevicePixels(target.height(), ratio));
}

// The file's orientation, then the user's turns, as one rotate-flip: a mirror before turning
// by k is the flip after turning by -k.
RotateFlipType TurnsFor(const GpBitmap& bitmap, int32_t requestedTurns) {
  const PictureTransform total = OrientationTransform(OrientationOf(bitmap)).Then(requestedTurns);
  if (!total.mirrored) return RotateFlipType(total.quarterTurns);
  return RotateFlipType(RotateNoneFlipX + (4 - total.quarterTurns) % 4);
}

// The pixels the correction works on. The screen shows the picture at the target's size, so
// a larger picture is reduced to it first; a printer gets every pixel.
QImage PictureToCorrect(const GpBitmap& bitmap, QSize target, bool printing) {
  const QImage pixels = bitmap.Pixels(target);
  const bool larger = pixels.width() >= target.width() && pixels.height() >= target.height() && pixels.size() != target;
  if (printing || !larger) return pixels;
  return pixels.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The camera's own thumbnail as the picture's frame: whole when it has the frame's shape (the
// sides' ratio agrees to within one thumbnail pixel), else what lies between the black bars a
// DCF camera puts around a frame of another shape; null when it shows another frame.
QImage EmbeddedFrame(const GpBitmap& picture) {
  QImage thumbnail = DecodeEmbeddedThumbnail(picture.ExifThumbnail());
  if (thumbnail.isNull()) return {};
  const int64_t width = thumbnail.width(), height = thumbnail.height();
  const int64_t pictureWidth = picture.Width(), pictureHeight = picture.Height();
  if (std::abs(width * pictureHeight - height * pictureWidth) <= std::max(pictureWidth, pictureHeight)) return thumbnail;
  const auto frame = FrameBetweenBlackBars(thumbnail, QSize(int(pictureWidth), int(pictureHeight)));
  return frame ? thumbnail.copy(*frame) : QImage();
}

// A camera's own thumbnail stands in for the picture when it shows the same frame at no less than
// the size drawn: a few kilobytes to decode instead of millions of pixels. Null otherwise.
std::unique_ptr<GpBitmap> EmbeddedThumbnailFor(const GpBitmap& picture, const DrawRequest& request,
                                               RotateFlipType turns) {
  if (request.frameIndex != 0) return nullptr;
  QImage thumbnail = EmbeddedFrame(picture);
  if (thumbnail.isNull()) return nullptr;
  const int64_t width = thumbnail.width(), height = thumbnail.height();
  const bool sideways = turns % 2 != 0;
  const QSize target = DeviceSize(PictureRect(request.drawRect), request.dc);
  const int64_t wantedWidth = sideways ? target.height() : target.width();
  const int64_t wantedHeight = sideways ? target.width() : target.height();
  if (width < wantedWidth || height < wantedHeight) return nullptr;
  // A camera writes its thumbnail in the colours of its picture.
  auto bitmap = GpBitmap::FromPixels(std::move(thumbnail), picture.ColourProfile());
  bitmap->RotateFlip(turns);
  return bitmap;
}

}  // namespace

int32_t GdiplusDecoder::GetPageCount(const QString& path) {
  return NoThrow<int32_t>(0, [&] {
    const auto bitmap = GpBitmap::FromFile(path, false);
    if (!bitmap || bitmap->FrameDimensionsCount() == 0) return 0;
    return int32_t(bitmap->FrameCount());
  });
}

RECT GdiplusDecoder::GetPhysicalSize(const QString& path, int32_t frameIndex) {
  return NoThrow<RECT>({}, [&]() -> RECT {
    const auto bitmap = GpBitmap::FromFile(path, false);
    if (!bitmap || bitmap->FrameDimensionsCount() == 0) return {};
    bitmap->SelectActiveFrame(uint32_t(frameIndex));
    double width = bitmap->Width(), height = bitmap->Height();
    if (OrientationTransform(OrientationOf(*bitmap)).SwapsSides()) std::swap(width, height);
    return PhysicalSizeOf(width, height, bitmap->HorizontalResolution(), bitmap->VerticalResolution());
  });
}

SIZE GdiplusDecoder::GetPixelSize(const QString& path, int32_t frameIndex) {
  return NoThrow<SIZE>({}, [&]() -> SIZE {
    const auto bitmap = GpBitmap::FromFile(path, false);
    if (!bitmap || bitmap->FrameDimensionsCount() == 0) return {};
    bitmap->SelectActiveFrame(uint32_t(frameIndex));
    SIZE size{int32_t(bitmap->Width()), int32_t(bitmap->Height())};
    if (OrientationTransform(OrientationOf(*bitmap)).SwapsSides()) std::swap(size.cx, size.cy);
    return size;
  });
}

RECT GdiplusDecoder::GetSizeAt72Dpi(const QString& path, int32_t frameIndex) {
  return NoThrow<RECT>({}, [&]() -> RECT {
    const auto bitmap = GpBitmap::FromFile(path, false);
    if (!bitmap || bitmap->FrameDimensionsCount() == 0) return {};
    bitmap->SelectActiveFrame(uint32_t(frameIndex));
    return {0, 0, int32_t(bitmap->Width() * 254u / 72u), int32_t(bitmap->Height() * 254u / 72u)};
  });
}

BOOL GdiplusDecoder::Draw(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] { return Render(request, false); });
}

BOOL GdiplusDecoder::Print(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] { return Render(request, true); });
}

void GdiplusDecoder::ProgressIfPrinting(bool printing, int percent) const {
  if (printing) ReportPrintProgress(percent);
}

BOOL GdiplusDecoder::Render(const DrawRequest& request, bool printing) {
  if (!request.dc) return FALSE;
  ProgressIfPrinting(printing, 0);
  GpGraphics graphics(*request.dc);
  graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
  if (printing) graphics.SetPageUnit(UnitPixel);
  auto bitmap = GpBitmap::FromFile(request.path, true);
  if (!bitmap || bitmap->FrameDimensionsCount() == 0) return FALSE;
  const RotateFlipType turns = TurnsFor(*bitmap, request.quarterTurns);
  bitmap->RotateFlip(turns);
  bitmap->SelectActiveFrame(uint32_t(request.frameIndex));
  ProgressIfPrinting(printing, 25);
  const RECT& draw = request.drawRect;
  graphics.FillRectangle(kOpaqueWhite, draw.left, draw.top, draw.Width(), draw.Height());
  ProgressIfPrinting(printing, 50);
  const QRect target = PictureRect(draw);
  // An unedited JPEG goes to the printer as its own bytes, turned by the page, never decoded.
  const std::optional<IccProfile> stored = printing ? bitmap->StoredSamplesProfile() : std::nullopt;
  if (printing && stored && !request.WantsCorrection() && request.frameIndex == 0 &&
      request.dc->PlaceJpeg(bitmap->OwnJpegBytes(), *stored, bitmap->Transform(),
                            {target.left(), target.top(), target.right() + 1, target.bottom() + 1})) {
    ProgressIfPrinting(printing, 75);
    ProgressIfPrinting(printing, 100);
    return TRUE;
  }
  if (request.WantsCorrection()) {
    auto dib = PackedDib::FromImage(PictureToCorrect(*bitmap, DeviceSize(target, request.dc), printing));
    const BOOL corrected = dib ? ApplyImageCorrection(dib) : FALSE;
    if (!corrected && !printing) return FALSE;
    if (dib) {
      // No memory for the picture's pixels: nothing to draw, the same answer as a failed draw.
      // The correction worked on the picture's own samples, which keep their colours.
      auto picture = GpBitmap::FromPixels(dib->ToImage(), bitmap->ColourProfile());
      if (!picture) return FALSE;
      bitmap = std::move(picture);
    }
  }
  const GpStatus status = graphics.DrawImageRect(*bitmap, target.x(), target.y(), target.width(), target.height());
  ProgressIfPrinting(printing, 75);
  ProgressIfPrinting(printing, 100);
  // Pixels that cannot be decoded leave a white rectangle: a failure, not a drawn picture.
  return printing ? status != OutOfMemory : status == Ok;
}

BOOL GdiplusDecoder::DrawThumbnail(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] {
    if (!request.dc) return FALSE;
    auto bitmap = GpBitmap::FromFile(request.path, true);
    if (!bitmap) return FALSE;
    const RotateFlipType turns = TurnsFor(*bitmap, request.quarterTurns);
    if (auto thumbnail = EmbeddedThumbnailFor(*bitmap, request, turns)) bitmap = std::move(thumbnail);
    else bitmap->RotateFlip(turns);
    GpGraphics graphics(*request.dc);
    graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    const QRect target = PictureRect(request.drawRect);
    // A thumbnail is not filled, but a picture with transparency lies on white as it would print.
    if (bitmap->HasTransparency())
      graphics.FillRectangle(kOpaqueWhite, target.x(), target.y(), target.width(), target.height());
    return BOOL(graphics.DrawImageRect(*bitmap, target.x(), target.y(), target.width(), target.height()) == Ok);
  });
}

bool GdiplusDecoder::DrawsEmbeddedThumbnail(const DrawRequest& request) {
  return NoThrow(false, [&] {
    const auto bitmap = GpBitmap::FromFile(request.path, true);
    return bitmap && EmbeddedThumbnailFor(*bitmap, request, TurnsFor(*bitmap, request.quarterTurns)) != nullptr;
  });
}

bool GdiplusDecoder::PassesTiffLayoutTest(const QString& path) {
  return NoThrow(false, [&] {
    const uint64_t length = uint64_t(std::max<qint64>(0, regular_file::SizeOf(regular_file::Open(path))));
    const auto bitmap = GpBitmap::FromFile(path, false);
    if (!bitmap) return false;
    const uint64_t width = FirstShort(*bitmap, 256).value_or(0), height = FirstShort(*bitmap, 257).value_or(0);
    const uint64_t bits = FirstShort(*bitmap, 258).value_or(0);
    const auto compression = FirstShort(*bitmap, 259), samples = FirstShort(*bitmap, 277),
               photometric = FirstShort(*bitmap, 262);
    if (!compression || !samples || !photometric) return false;
    if (*photometric != 2 || *compression != 1 || *samples != 3) return false;
    const uint64_t pictureBytes = width * height * bits * 3 / 8;
    return pictureBytes < length / 5;
  });
}

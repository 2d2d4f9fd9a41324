/*
 * Answers page counts, sizes and the deep-colour test from a file, and paints pictures to the
 * screen, a printer or a thumbnail rectangle. Draw and Print share Render, which reads the file's
 * information, checks the decoding budget, loads the bitmap, corrects it if asked, turns it and
 * paints it. The public queries and painting calls run inside NoThrow, so an exception becomes a
 * logged 0, FALSE or empty result. The constructor and destructor bracket all this by loading and
 * unloading the engine's libraries.
 */
#include "imaging/LeadDecoder.h"

#include "imaging/ImageCorrection.h"
#include "imaging/NoThrow.h"
#include "imaging/PhysicalSize.h"
#include "platform/base/PictureFile.h"
#include "platform/lead/LBitmapBase.h"
#include "platform/lead/LFile.h"
#include "platform/lead/LPaint.h"

#include <optional>

namespace {

constexpr L_UINT kLibraryFlags = 255;

// Any status but SUCCESS gives nullopt, so no caller reads a FILEINFO that GetInfo did not fill.
std::optional<FILEINFO> FileInfoOf(const QString& path) {
  LFile file;
  file.SetFileName(path);
  FILEINFO info;
  if (file.GetInfo(&info, sizeof info, 1) != SUCCESS) return std::nullopt;
  return info;
}

// Whether the picture's pixels may be decoded: a JPEG's every segment, through all its scans,
// within the budget (platform/base/PictureFile.h). Opening and measuring read its headers only.
bool MayDecode(const QString& path) { return picture_file::MayDecode(picture_file::Open(path)); }

// The engine counts in hundredths of a degree, 9000 to a quarter turn. C++ remainders keep the
// sign, hence the added 4: -1 becomes 3 and gives 27000, while 5 becomes 1 and gives 9000.
L_INT RotationFor(int32_t quarterTurns) { return ((quarterTurns % 4 + 4) % 4) * 9000; }

LRect ToLRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

LeadDecoder::LeadDecoder() { LBase::LoadLibraries(LT_ALL_LEADLIB, kLibraryFlags); }

LeadDecoder::~LeadDecoder() { LBase::UnloadLibraries(LT_ALL_LEADLIB, kLibraryFlags); }

int32_t LeadDecoder::GetPageCount(const QString& path) {
  return NoThrow<int32_t>(0, [&] {
    const auto info = FileInfoOf(path);
    return info ? info->TotalPages : 0;
  });
}

// A file of two or more pages is loaded as a list and the page picked by its index; `screenSize`
// has no effect there. For a single-page file `frameIndex` is ignored.
bool LeadDecoder::LoadPage(const QString& path, const FILEINFO& info, int32_t frameIndex, int32_t bitsPerPixel,
                           LBitmapBase& bitmap, QSize screenSize) {
  if (info.TotalPages >= 2) {
    LBitmapList list;
    return list.Load(path, bitsPerPixel, ORDER_BGR) == SUCCESS && list.GetItem(frameIndex, &bitmap) == SUCCESS;
  }
  // An empty size, the default, asks for every pixel; printing and measuring rely on that.
  if (!screenSize.isEmpty()) return bitmap.LoadForSize(path, screenSize, bitsPerPixel, ORDER_BGRORGRAY) == SUCCESS;
  return bitmap.Load(path, bitsPerPixel, ORDER_BGRORGRAY) == SUCCESS;
}

RECT LeadDecoder::GetPhysicalSize(const QString& path, int32_t frameIndex) {
  return NoThrow<RECT>({}, [&]() -> RECT {
    const auto info = FileInfoOf(path);
    if (!info) return {};
    LBitmapBase bitmap;
    // No screen size is passed: a bitmap reduced for the screen would have fewer pixels and give
    // too small a physical size.
    if (!LoadPage(path, *info, frameIndex, info->TotalPages >= 2 ? 0 : 24, bitmap)) return {};
    return PhysicalSizeOf(bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetXResolution(), bitmap.GetYResolution());
  });
}

SIZE LeadDecoder::GetPixelSize(const QString& path, int32_t frameIndex) {
  return NoThrow<SIZE>({}, [&]() -> SIZE {
    const auto info = frameIndex == 0 ? FileInfoOf(path) : std::nullopt;
    return info ? SIZE{info->Width, info->Height} : SIZE{};
  });
}

BOOL LeadDecoder::Draw(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] { return Render(request, false); });
}

BOOL LeadDecoder::Print(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] { return Render(request, true); });
}

BOOL LeadDecoder::Render(const DrawRequest& request, bool printing) {
  if (!request.dc) return FALSE;
  const L_INT rotation = RotationFor(request.quarterTurns);
  if (printing) ReportPrintProgress(0);
  const auto info = FileInfoOf(request.path);
  // The budget is checked before LoadPage, the first step here that decodes pixels.
  if (!info || !MayDecode(request.path)) return FALSE;
  if (printing) ReportPrintProgress(25);
  LBitmapBase bitmap;
  const RECT& target = printing ? request.printRect : request.drawRect;
  // PaintDC is given no rectangle, so the one set here is what places the picture on the screen;
  // Print gets its coordinates in the call.
  bitmap.SetDstRect(ToLRect(target));
  const int32_t bitsPerPixel = request.WantsCorrection() ? 24 : info->BitsPerPixel;
  // The screen needs no more pixels than the rectangle holds, whichever way the picture turns.
  const int side = DevicePixels(std::max(target.Width(), target.Height()), request.dc->Ratio());
  // A square on the longer side, because the turn comes after loading: an 800 × 600 rectangle at
  // ratio 1 asks for 800 × 800, enough for a picture that is then turned on its side.
  const QSize screenSize = printing ? QSize() : QSize(side, side);
  if (!LoadPage(request.path, *info, request.frameIndex, bitsPerPixel, bitmap, screenSize)) return FALSE;
  if (printing) ReportPrintProgress(50);
  if (request.WantsCorrection()) CorrectLeadBitmap(bitmap);
  if (printing) ReportPrintProgress(75);
  // ROTATE_RESIZE lets the bitmap take the turned shape; without it a quarter turn would keep the
  // old width and height and cut the picture.
  if (rotation != 0 && bitmap.Rotate(rotation, ROTATE_RESIZE, 0) != SUCCESS) return FALSE;
  L_INT painted;
  if (printing) {
    LPrint print;
    print.SetBitmap(&bitmap);
    painted = print.Print(request.dc, target.left, target.top, target.Width(), target.Height(), 0);
    ReportPrintProgress(100);
  } else {
    LPaint paint;
    paint.SetBitmap(&bitmap);
    paint.SetDC(request.dc);
    painted = paint.PaintDC(SRCCOPY);
  }
  return BOOL(painted == SUCCESS);
}

BOOL LeadDecoder::DrawThumbnail(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] {
    if (!request.dc || !FileInfoOf(request.path) || !MayDecode(request.path)) return FALSE;
    LBitmapBase bitmap;
    bitmap.SetDstRect(ToLRect(request.drawRect));
    const qreal ratio = request.dc->Ratio();
    // No turn follows here, so the box keeps the rectangle's two sides instead of Render's square.
    const QSize box(DevicePixels(request.drawRect.Width(), ratio), DevicePixels(request.drawRect.Height(), ratio));
    if (bitmap.LoadForSize(request.path, box, 24, ORDER_BGRORGRAY) != SUCCESS) return FALSE;
    LPaint paint;
    paint.SetBitmap(&bitmap);
    paint.SetDC(request.dc);
    return BOOL(paint.PaintDC(SRCCOPY) == SUCCESS);
  });
}

BOOL LeadDecoder::IsDeepColourFile(const QString& path) {
  return NoThrow<BOOL>(FALSE, [&] {
    const auto info = FileInfoOf(path);
    if (!info) return FALSE;
    // 48 and 64 bits are three and four channels of 16. At 16 bits the order decides, since a
    // 16-bit colour pixel shares its bits among three channels and is not deep.
    const bool deep = info->BitsPerPixel == 48 || info->BitsPerPixel == 64 ||
                      (info->BitsPerPixel == 16 && info->Order == ORDER_GRAY);
    return BOOL(deep);
  });
}

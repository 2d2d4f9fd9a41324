#include "imaging/CameraRawDecoder.h"

#include "imaging/CameraPicture.h"
#include "imaging/LeadDecoder.h"
#include "imaging/NoThrow.h"
#include "imaging/Orientation.h"
#include "imaging/RawCanvas.h"
#include "platform/base/NativeName.h"

#include <unistd.h>

using namespace camerasdk;

namespace {

constexpr uint16_t kCodeCameraJpeg = 2;
constexpr int32_t kSelectorTargets[] = {kTargetJpeg, kTargetTiff, kTargetTiff16};

int32_t PictureSource(uint16_t decoderCode) { return decoderCode == kCodeCameraJpeg ? kSourcePicture : kSourceDeveloped; }
int32_t ThumbnailSource(uint16_t decoderCode) {
  return decoderCode == kCodeCameraJpeg ? kSourceThumbnail : kSourcePreview;
}

// Renders the picture rectangle of `source` into `stream` at width × height in `format`,
// reporting progress to `progress` when given.
bool RenderIntoStream(const SdkHandle& stream, const CameraPicture& picture, int32_t source, const ImageInfo& info,
                      int32_t format, int width, int height, ProgressCallback progress, void* progressContext) {
  if (progress && SetProgressCallback(stream.Get(), progress, kProgressPercent, progressContext) != kSdkOk)
    return false;
  const PictureRect rect{info.rectLeft, info.rectTop, info.rectRight, info.rectBottom};
  return RenderImage(picture.Image(), source, format, rect, width, height, stream.Get()) == kSdkOk;
}

// Renders the picture rectangle of `source` at the canvas's size and copies the rows in;
// false when the SDK could not render it (the canvas then keeps what it held).
bool RenderAndCopy(RawCanvas& canvas, const CameraPicture& picture, int32_t source, const ImageInfo& info) {
  SdkHandle stream;
  if (CreateMemoryStream(0, stream.Out()) != kSdkOk) return false;
  if (!RenderIntoStream(stream, picture, source, info, kFormatPackedRgb, canvas.Width(), canvas.Height(), nullptr,
                        nullptr))
    return false;
  const uint8_t* rows = nullptr;
  size_t size = 0;
  if (GetStreamPointer(stream.Get(), &rows, &size) != kSdkOk) return false;
  if (size < size_t(canvas.Width()) * size_t(canvas.Height()) * 3) return false;
  canvas.CopyRgbRows(canvas.Width(), canvas.Height(), rows);
  return true;
}

// Renders the picture rectangle of `source` straight into the canvas's rows, so a large
// development is never held twice; false when the SDK could not render it.
bool RenderStraightInto(RawCanvas& canvas, const CameraPicture& picture, int32_t source, const ImageInfo& info,
                        ProgressCallback progress = nullptr, void* progressContext = nullptr) {
  SdkHandle stream;
  if (CreateBitmapStream(canvas.Rows(), canvas.Width(), canvas.Height(), canvas.RowBytes(), stream.Out()) != kSdkOk)
    return false;
  return RenderIntoStream(stream, picture, source, info, kFormatBitmapRows, canvas.Width(), canvas.Height(), progress,
                          progressContext);
}

// A thumbnail, shown upright by `transform`, must lie the way the cell lies: a wide cell needs
// a picture at least as wide as high, any other cell one at most as wide as high.
bool LiesLikeTheCell(const ImageInfo& thumbnail, PictureTransform transform, const RECT& cell) {
  const bool wideCell = cell.Width() > cell.Height();
  const int32_t width = transform.SwapsSides() ? thumbnail.height : thumbnail.width;
  const int32_t height = transform.SwapsSides() ? thumbnail.width : thumbnail.height;
  return wideCell ? width >= height : width <= height;
}

}  // namespace

CameraRawDecoder::CameraRawDecoder(LeadDecoder& lead) : lead_(lead) { Initialise(); }

CameraRawDecoder::~CameraRawDecoder() { Terminate(); }

int32_t CameraRawDecoder::GetPageCount(const QString& path) {
  return NoThrow<int32_t>(0, [&] {
    CameraPicture picture;
    return picture.Open(path) ? 1 : 0;
  });
}

RECT CameraRawDecoder::GetRawSize(const QString& path, uint16_t decoderCode) {
  return NoThrow<RECT>({}, [&]() -> RECT {
    CameraPicture picture;
    if (!picture.Open(path)) return {};
    const auto info = picture.Info(PictureSource(decoderCode));
    const auto orientation = picture.Int32(kPropOrientation);
    if (!info || !orientation) return {};
    uint32_t width = uint32_t(info->width) * 254u / 72u, height = uint32_t(info->height) * 254u / 72u;
    if (OrientationTransform(*orientation).SwapsSides()) std::swap(width, height);
    return {0, 0, int32_t(width), int32_t(height)};
  });
}

BOOL CameraRawDecoder::Draw(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] { return request.WantsCorrection() ? DrawCorrected(request) : Render(request, false); });
}

BOOL CameraRawDecoder::Print(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] { return Render(request, true); });
}

int32_t CameraRawDecoder::ReportSdkProgress(void* context, int32_t percent) {
  try {
    if (percent >= 0 && percent <= 100) static_cast<CameraRawDecoder*>(context)->ReportPrintProgress(percent);
  } catch (...) {
    // The print job's progress bar is a courtesy; it never stops the rendering.
  }
  return 0;
}

BOOL CameraRawDecoder::Render(const DrawRequest& request, bool printing) {
  if (!request.dc) return FALSE;
  const int32_t source = PictureSource(request.decoderCode);
  CameraPicture picture;
  if (!picture.Open(request.path)) return FALSE;
  const auto info = picture.Info(source);
  if (!info) return FALSE;
  const PictureTransform turns = picture.Transform(request.quarterTurns);
  // The screen shows a half-size development; the printer gets every pixel.
  RawCanvas canvas = RawCanvas::ForRendering(printing ? info->width : info->width / 2,
                                             printing ? info->height : info->height / 2);
  if (!canvas.IsValid()) return FALSE;
  const bool rendered = printing ? RenderStraightInto(canvas, picture, source, *info, &ReportSdkProgress, this)
                                 : RenderStraightInto(canvas, picture, source, *info);
  // The canvas is drawn either way, so a picture that failed shows grey, but the failure is
  // reported: the preview shows its failure view and the print job names the picture.
  if (!rendered) canvas.Fill(RawCanvas::kMidGrey);
  else canvas.ConvertColours(picture.Profile(source), request.dc->OutputProfile());
  const RECT& draw = request.drawRect;
  canvas.StretchRotated(*request.dc, draw.left, draw.top, draw.right, draw.bottom, turns);
  return rendered ? TRUE : FALSE;
}

BOOL CameraRawDecoder::DrawCorrected(DrawRequest request) {
  if (!correctedCopyMaker_ || !correctedCopyMaker_(request)) return FALSE;
  const BOOL drawn = lead_.Draw(request);
  ::unlink(NativeName(request.path).constData());
  return drawn;
}

BOOL CameraRawDecoder::DrawThumbnail(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] {
    if (!request.dc) return FALSE;
    const int32_t source = ThumbnailSource(request.decoderCode);
    CameraPicture picture;
    if (!picture.Open(request.path)) return FALSE;
    const auto info = picture.Info(source);
    if (!info || info->rectRight <= 0 || info->rectBottom <= 0) return FALSE;
    // A JPEG's own thumbnail is shown upright by its orientation alone.
    const PictureTransform turns = picture.Transform(source == kSourceThumbnail ? 0 : request.quarterTurns);
    if (source == kSourceThumbnail && !LiesLikeTheCell(*info, turns, request.drawRect)) return FALSE;
    const RECT& cell = request.drawRect;
    const bool sideways = turns.SwapsSides();
    RawCanvas canvas(sideways ? cell.Height() : cell.Width(), sideways ? cell.Width() : cell.Height());
    if (!canvas.IsValid()) return FALSE;
    canvas.Fill(0);
    const bool rendered = RenderAndCopy(canvas, picture, source, *info);
    if (rendered) canvas.ConvertColours(picture.Profile(source), request.dc->OutputProfile());
    canvas.BlitRotated(*request.dc, 0, 0, turns);
    return rendered ? TRUE : FALSE;
  });
}

BOOL CameraRawDecoder::ConvertRaw(const QString& source, const QString& target, PictureTransform* transform,
                                  int32_t selector, int32_t quality) {
  return NoThrow<BOOL>(FALSE, [&] {
    if (selector < 0 || selector > 2) return FALSE;
    CameraPicture picture;
    if (!picture.Open(source)) return FALSE;
    SdkHandle targetStream;
    if (OpenFileStream(target, kCreateNew, kAccessWrite, targetStream.Out()) != kSdkOk) return FALSE;
    if (const auto orientation = picture.Int32(kPropOrientation)) {
      if (transform) *transform = OrientationTransform(*orientation);
      const int32_t upright = 1;
      SetProperty(picture.Image(), kPropOrientation, 0, sizeof upright, &upright);
    }
    const ConvertSettings settings{quality, 0, 0};
    return ConvertImage(picture.Image(), kSelectorTargets[selector], settings, targetStream.Get()) == kSdkOk ? TRUE
                                                                                                          : FALSE;
  });
}

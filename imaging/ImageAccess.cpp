/*
 * Sends each picture operation to the decoder its code selects and turns every failure into FALSE,
 * zero or an empty value. The work runs inside NoThrow, so an exception ends as the same failure
 * value a decoder would give. Measuring, drawing, printing and page counts share one mapping from
 * code to decoder while thumbnails use another, so one code can draw through one decoder and
 * thumbnail through a different one. The camera decoder can be replaced and may be null, which is
 * why it is tested before use.
 */
#include "imaging/ImageAccess.h"

#include "imaging/DecoderCodes.h"
#include "imaging/ImagingLog.h"
#include "imaging/NoThrow.h"
#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"

#include <vector>

namespace {

// A regular file (a link to one counts): a FIFO, socket, device or folder reaches no decoder.
// Each decoder opens the file as platform/base/PictureFile.h says, checking again.
bool FileExists(const QString& path) { return regular_file::IsRegular(path); }

// A failed drawing is routine while a decoder hands a picture to the next: told on request only.
BOOL Logged(BOOL drawn, const char* operation, const DrawRequest& request) {
  // The result arrives here after NoThrow has run, so a drawing that threw is logged like one that
  // answered FALSE.
  if (!drawn)
    qCDebug(lcImaging).noquote() << operation << "failed:" << DisplayName(request.path) << "with decoder"
                                 << request.decoderCode;
  return drawn;
}

}  // namespace

// Members are built in declaration order and destroyed in reverse, so lead_ exists before camera_
// receives it and outlives it. Keep lead_ declared first.
ImageAccess::ImageAccess() : camera_(std::make_unique<CameraRawDecoder>(lead_)) {}
ImageAccess::~ImageAccess() = default;

CameraRawDecoder* ImageAccess::CameraRaw() { return dynamic_cast<CameraRawDecoder*>(camera_.get()); }

// Null is accepted: the camera codes then fail until another decoder is installed. The previous
// decoder is destroyed here, so pointers from Camera() or CameraRaw() go stale.
void ImageAccess::SetCameraDecoder(std::unique_ptr<CameraDecoder> camera) {
  camera_ = std::move(camera);
  // A decoder installed after the print job named its progress bar reports there too.
  if (camera_) camera_->SetPrintProgress(printProgress_);
}

void ImageAccess::SetPrintProgress(const PrintProgressSink& sink) {
  // Kept as well as passed on, because SetCameraDecoder hands it to a decoder installed later.
  printProgress_ = sink;
  gdiplus_.SetPrintProgress(sink);
  lead_.SetPrintProgress(sink);
  if (camera_) camera_->SetPrintProgress(sink);
}

// The pointer is borrowed. Null means an unknown code or no camera decoder, and callers treat both
// as a failure.
ImageDecoder* ImageAccess::DecoderFor(uint16_t decoderCode) {
  switch (FamilyForDrawing(decoderCode)) {
    case DecoderFamily::Camera: return camera_.get();
    case DecoderFamily::Gdiplus: return &gdiplus_;
    case DecoderFamily::Lead: return &lead_;
    case DecoderFamily::None: break;
  }
  return nullptr;
}

RECT ImageAccess::GetPhysicalSize(QString path, uint16_t decoderCode, int32_t frameIndex) {
  return NoThrow<RECT>({}, [&]() -> RECT {
    if (!FileExists(path)) return {};
    // Camera files are measured by path and code alone, so frameIndex has no effect on them.
    if (FamilyForDrawing(decoderCode) == DecoderFamily::Camera)
      return camera_ ? camera_->GetRawSize(path, decoderCode) : RECT{};
    ImageDecoder* decoder = DecoderFor(decoderCode);
    return decoder ? decoder->GetPhysicalSize(path, frameIndex) : RECT{};
  });
}

SIZE ImageAccess::GetPixelSize(QString path, uint16_t decoderCode, int32_t frameIndex) {
  return NoThrow<SIZE>({}, [&]() -> SIZE {
    if (!FileExists(path)) return {};
    if (FamilyForDrawing(decoderCode) == DecoderFamily::Camera) {
      // The camera decoder gives its size at 72 dpi (pixels × 254 ÷ 72, truncated); each side
      // is the one pixel count that truncates to it.
      const RECT raw = camera_ ? camera_->GetRawSize(path, decoderCode) : RECT{};
      // Rounds up to undo the truncation: 100 pixels give 25400 / 72 = 352 tenths, and (352 × 72 +
      // 253) / 254 gives 100 again. The 64-bit parameter keeps the product from overflowing.
      const auto pixels = [](int64_t tenths) { return int32_t((tenths * 72 + 253) / 254); };
      return raw.IsEmpty() ? SIZE{} : SIZE{pixels(raw.Width()), pixels(raw.Height())};
    }
    ImageDecoder* decoder = DecoderFor(decoderCode);
    return decoder ? decoder->GetPixelSize(path, frameIndex) : SIZE{};
  });
}

BOOL ImageAccess::GetPhysicalSizeWithFallback(QString path, uint16_t decoderCode) {
  return NoThrow<BOOL>(FALSE, [&] {
    uint16_t code = decoderCode;
    if (code == kCodeTiff && gdiplus_.PassesTiffLayoutTest(path)) code = kCodeCameraTiff;
    if (!FileExists(path)) return FALSE;
    // The answer tells only that some code works, not which: code 2 gives TRUE whether 2, 3 or 4
    // measured the file.
    if (!GetPhysicalSize(path, code, 0).IsEmpty()) return TRUE;
    std::vector<uint16_t> next;
    if (code == 2) next = {3, 4};
    else if (code == 5 || code == 7) next = {6};
    for (uint16_t alternative : next)
      if (!GetPhysicalSize(path, alternative, 0).IsEmpty()) return TRUE;
    return FALSE;
  });
}

BOOL ImageAccess::ReadShootingInfo(QString path, uint16_t decoderCode, ShootingInfo& info) {
  return NoThrow<BOOL>(FALSE, [&] {
    const DecoderFamily family = FamilyForDrawing(decoderCode);
    if (!FileExists(path) || family == DecoderFamily::None) return FALSE;
    if (family == DecoderFamily::Camera) return camera_ ? camera_->ReadRawInfo(path, info) : FALSE;
    // The Exif items go into `info` first. For a deep-colour file the camera decoder then works on
    // the same `info`, and its answer replaces this one.
    const BOOL read = gdiplus_.ReadExifInfo(path, info);
    if (!lead_.IsDeepColourFile(path)) return read;
    return camera_ ? camera_->FillInfoGapsFromRaw(path, info) : FALSE;
  });
}

BOOL ImageAccess::DrawThumbnail(DrawRequest request) {
  return Logged(NoThrow<BOOL>(FALSE, [&] {
    if (!FileExists(request.path)) return FALSE;
    switch (FamilyForThumbnail(request.decoderCode)) {
      case DecoderFamily::Camera: return camera_ ? camera_->DrawThumbnail(request) : FALSE;
      case DecoderFamily::Gdiplus: return gdiplus_.DrawThumbnail(request);
      case DecoderFamily::Lead: return lead_.DrawThumbnail(request);
      case DecoderFamily::None: break;
    }
    return FALSE;
  }), "thumbnail", request);
}

BOOL ImageAccess::ThumbnailIsEmbedded(DrawRequest request) {
  return NoThrow<BOOL>(FALSE, [&] {
    if (!FileExists(request.path)) return FALSE;
    // Must use the same mapping as DrawThumbnail, or the answer would describe another decoder's
    // drawing. Code 2 therefore gives FALSE, since its thumbnail comes from the camera decoder.
    switch (FamilyForThumbnail(request.decoderCode)) {
      case DecoderFamily::Gdiplus: return BOOL(gdiplus_.DrawsEmbeddedThumbnail(request));
      case DecoderFamily::Camera:
      case DecoderFamily::Lead:
      case DecoderFamily::None: break;
    }
    return FALSE;
  });
}

BOOL ImageAccess::PrintImage(DrawRequest request) {
  return Logged(NoThrow<BOOL>(FALSE, [&] {
    ImageDecoder* decoder = FileExists(request.path) ? DecoderFor(request.decoderCode) : nullptr;
    return decoder ? decoder->Print(request) : FALSE;
  }), "printing", request);
}

BOOL ImageAccess::DrawImage(DrawRequest request) {
  return Logged(NoThrow<BOOL>(FALSE, [&] {
    ImageDecoder* decoder = FileExists(request.path) ? DecoderFor(request.decoderCode) : nullptr;
    return decoder ? decoder->Draw(request) : FALSE;
  }), "drawing", request);
}

int32_t ImageAccess::GetPageCount(QString path, uint16_t decoderCode) {
  return NoThrow<int32_t>(0, [&] {
    ImageDecoder* decoder = FileExists(path) ? DecoderFor(decoderCode) : nullptr;
    return decoder ? decoder->GetPageCount(path) : 0;
  });
}

BOOL ImageAccess::PrepareOffscreenBitmap(std::shared_ptr<GdiBitmap>& bitmap, MemoryDC& dc, int left, int top,
                                         int right, int bottom, qreal ratio) {
  return NoThrow<BOOL>(FALSE, [&] {
    // The old bitmap is deselected and released before the new one is made, so this function does
    // not hold both in memory at once, and a failure leaves `bitmap` null rather than stale.
    if (bitmap && dc.SelectedBitmap() == bitmap) dc.SelectBitmap(nullptr);
    bitmap.reset();
    bitmap = CreateDibSection32(right - left, bottom - top, ratio);
    if (!bitmap) return FALSE;
    dc.SelectBitmap(bitmap);
    return TRUE;
  });
}

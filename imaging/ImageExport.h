#pragma once

// Writing one image as a JPEG or TIFF file into a folder the user chose: the chain of
// development, orientation-free copy, turn and correction, and Exif rewrite that the
// conversion runs per image.

#include "imaging/ShootingInfo.h"

#include <QString>

#include <atomic>
#include <cstdint>

class CameraRawDecoder;

// The conversion's target formats, by their place in its format list.
enum class ExportFormat : int {
  Jpeg = 0,      // extension "jpg", quality from the slider
  Tiff = 1,      // extension "tiff", 24 bits per pixel
  DeepTiff = 2,  // extension "tiff", 16 bits per sample; unedited camera RAW files only
};

// The image as the catalogue knows it.
struct ExportSource {
  QString path;
  uint16_t decoderCode = 0;
  int32_t quarterTurns = 0;  // the user's clockwise turns
  int32_t appliedEdits = 0;  // kDrawWithCorrection asks for the image correction
  ShootingInfo info;
};

struct ExportOutcome {
  bool ok = false;
  bool cancelled = false;  // stopped through `cancel`; nothing was left behind
  QString target;          // the file written when ok
  QString reason;          // why not, when not ok
};

// Whether a decoder code is a camera RAW file's (1, 5, 8).
bool IsCameraRawCode(uint16_t decoderCode);

// Writes `source` into `folder` under its file name with the format's extension, made unique
// (MakeUniquePath); `qualityPosition` is the slider's 0 to 9 (JPEG only). Every step works on a
// hidden file beside the target, which appears only at the end, under a name no file, folder
// or link holds at that moment (the next free one when the chosen name was taken meanwhile):
// a failing or cancelled image leaves nothing in `folder`, and nothing is written through or
// replaced. The picture comes out upright as the user sees it (the file's orientation, mirrors
// included, then the user's turns) at orientation 1, corrected when asked, with the source's
// Exif refreshed from `info`. A failed Exif rewrite fails the image. `workDir` holds the
// intermediate copies, which are removed; `source` is never changed. `cancel`, when given, is
// checked before the finished file is published.
ExportOutcome ExportImage(const ExportSource& source, const QString& folder, ExportFormat format, int qualityPosition,
                          CameraRawDecoder& camera, const QString& workDir, const std::atomic<bool>* cancel = nullptr);

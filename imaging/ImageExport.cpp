/*
 * Exports one picture by building it in a hidden staged file and renaming that file into place at
 * the end. Camera RAW files are developed straight into the staged file and then turned there;
 * other files go through an intermediate copy without orientation, which is turned into the staged
 * file. Both paths finish by rewriting the Exif data, after the last step that saves pixels. The
 * steps share one Step record, and the first to fail stops the chain.
 */
#include "imaging/ImageExport.h"

#include "imaging/CameraRawDecoder.h"
#include "imaging/DecoderCodes.h"
#include "imaging/ExifRewrite.h"
#include "imaging/Orientation.h"
#include "imaging/OrientationFreeCopy.h"
#include "imaging/RotateAndSave.h"
#include "imaging/SaveFailure.h"
#include "imaging/SaveParameters.h"
#include "imaging/UniquePath.h"
#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"

#include <QFile>

#include <unistd.h>

namespace {

inline constexpr int kDeepTiffBitsPerPixel = 48;
// How often a finished file looks for a free name when others keep taking the chosen one.
inline constexpr int kPublishAttempts = 100;

// An empty path is ignored and the result of unlink is not checked, so this may be called for a
// file that was never created.
void RemoveFile(const QString& path) {
  if (!path.isEmpty()) ::unlink(NativeName(path).constData());
}

// Camera-SDK selectors: JPEG, TIFF, 16-bit TIFF.
int32_t SelectorOf(ExportFormat format) { return int32_t(format); }

// Holds references into ExportImage's locals, so it must not outlive that call. `reason` is the
// outcome's own field: what a step writes there reaches the caller directly.
struct Step {
  const ExportSource& source;
  ExportFormat format;
  int qualityPosition;
  const QString& staged;
  QString& reason;
};

// Turns and corrects the development in place as the user sees the picture.
bool TurnDevelopment(const Step& step, int32_t saveFormat, const PictureTransform& turns) {
  // The edit flags are passed as 0 here, so no correction is asked for at this depth. With nothing
  // to turn, the development is left as it is and not saved again.
  if (step.format == ExportFormat::DeepTiff) {
    // The 16-bit development lies as stored: it is turned upright like the others, at its depth.
    return turns.IsIdentity() || RotateAndSave(saveFormat, step.staged, step.staged, 0, turns, kDefaultQualityFactor,
                                       kDeepTiffBitsPerPixel, &step.reason);
  }
  const bool jpeg = step.format == ExportFormat::Jpeg;
  const int32_t factor = jpeg ? QualityFactorOfPosition(step.qualityPosition) : kDefaultQualityFactor;
  return RotateAndSave(saveFormat, step.staged, step.staged, uint32_t(step.source.appliedEdits), turns, factor,
                       jpeg ? 0 : kTiffBitsPerPixel, &step.reason);
}

bool DevelopRaw(const Step& step, CameraRawDecoder& camera) {
  const bool jpeg = step.format == ExportFormat::Jpeg;
  PictureTransform developed;
  const int32_t quality = jpeg ? SdkQualityOfPosition(step.qualityPosition) : kDefaultSdkQuality;
  if (!camera.ConvertRaw(step.source.path, step.staged, &developed, SelectorOf(step.format), quality)) {
    step.reason = UnreadableReason(step.source.path);
    return false;
  }
  // Order matters: the turn the development still needs comes first, then the user's quarter turns
  // on the upright picture.
  const PictureTransform turns = developed.Then(step.source.quarterTurns);
  const int32_t saveFormat = jpeg ? kSaveFormatJpeg : kSaveFormatTiff;
  // Upright now, whatever the RAW file's orientation tag says.
  return TurnDevelopment(step, saveFormat, turns) &&
         RewriteExif(saveFormat, step.source.path, step.staged, step.source.info, &step.reason);
}

bool SaveTurnedCopy(const Step& step, const QString& workDir) {
  const bool jpeg = step.format == ExportFormat::Jpeg;
  const int32_t saveFormat = jpeg ? kSaveFormatJpeg : kSaveFormatTiff;
  QString copy;
  if (!SaveCopyWithoutOrientation(saveFormat, step.source.path, workDir, copy, &step.reason)) return false;
  // The orientation is read from the source, because the copy no longer carries it.
  const bool saved =
      RotateAndSave(saveFormat, copy, step.staged, uint32_t(step.source.appliedEdits),
                    OrientationTransformOf(step.source.path).Then(step.source.quarterTurns),
                    jpeg ? QualityFactorOfPosition(step.qualityPosition) : kDefaultQualityFactor,
                    jpeg ? 0 : kTiffBitsPerPixel, &step.reason);
  // Removed before the result is looked at, so a failed save leaves no copy in `workDir` either.
  RemoveFile(copy);
  return saved && RewriteExif(saveFormat, step.source.path, step.staged, step.source.info, &step.reason);
}

// Moves the finished file to `target`, or when that name was taken meanwhile to the next free
// one after `wanted`.
bool Publish(const QString& staged, const QString& wanted, QString& target, const QString& extension,
             QString& reason) {
  for (int attempt = 0; attempt < kPublishAttempts; ++attempt) {
    // Rename is told not to replace, so a name taken since it was chosen comes back as EEXIST and
    // the loop picks another. Any other error ends the attempts at once, as a new name would not
    // help.
    const int error = file_renaming::Rename(staged, target, false);
    if (error == 0) return true;
    if (error != EEXIST) {
      reason = file_renaming::Reason(error);
      return false;
    }
    target = MakeUniquePath(wanted, extension);
  }
  reason = file_renaming::Reason(EEXIST);
  return false;
}

}  // namespace

bool IsCameraRawCode(uint16_t decoderCode) { return FamilyForDrawing(decoderCode) == DecoderFamily::Camera; }

ExportOutcome ExportImage(const ExportSource& source, const QString& folder, ExportFormat format, int qualityPosition,
                          CameraRawDecoder& camera, const QString& workDir, const std::atomic<bool>* cancel) {
  ExportOutcome outcome;
  const bool raw = IsCameraRawCode(source.decoderCode);
  // Only a RAW development can supply 16-bit samples, so this combination is refused before any
  // file is made.
  if (format == ExportFormat::DeepTiff && !raw) {
    outcome.reason = file_renaming::Reason(EINVAL);
    return outcome;
  }
  const QString extension = format == ExportFormat::Jpeg ? "jpg" : "tiff";
  // Without a slash lastIndexOf gives -1, and mid(0) keeps the whole path as the name.
  const QString fileName = source.path.mid(source.path.lastIndexOf('/') + 1);
  const QString wanted = folder + "/" + fileName;
  outcome.target = MakeUniquePath(wanted, extension);
  // A hidden name beside the target: a rename within the folder publishes it whole.
  const QString targetName = outcome.target.mid(outcome.target.lastIndexOf('/') + 1);
  // For a target named x.jpg the staged name is built from ".x.jpg.part". It keeps that name even
  // if Publish moves on to another target.
  const QString staged = MakeUniquePath(folder + "/." + targetName + ".part", QString());
  const Step step{source, format, qualityPosition, staged, outcome.reason};
  const bool written = raw ? DevelopRaw(step, camera) : SaveTurnedCopy(step, workDir);
  // The flag is read once, after the writing, so a cancel during development takes effect only
  // here. It also prevents publishing a file that was written successfully.
  outcome.cancelled = cancel && cancel->load();
  outcome.ok = written && !outcome.cancelled && Publish(staged, wanted, outcome.target, extension, outcome.reason);
  if (!outcome.ok) {
    RemoveFile(staged);
    outcome.target.clear();
  }
  return outcome;
}

// The document's copies in the work folder: corrected RAW pictures for drawing, and the files
// that printing and hand-off use in place of the items' own.

#include "catalogue/KestoDoc.h"

#include "app/FileUtils.h"
#include "imaging/CameraRawDecoder.h"
#include "imaging/ClassifyImageFile.h"
#include "imaging/ExifRewrite.h"
#include "imaging/ImageExport.h"
#include "imaging/Orientation.h"
#include "imaging/OrientationFreeCopy.h"
#include "imaging/RotateAndSave.h"
#include "imaging/SaveFailure.h"
#include "imaging/SaveParameters.h"
#include "platform/base/FileRenaming.h"

#include <cerrno>

namespace {

// Develops a RAW file into a JPEG at `copy`, turns it upright by its orientation, then by
// `extraTurns`, and corrects it by `flags`; a development needing neither is kept as it came,
// not encoded twice. A failed turn removes the copy.
bool DevelopedCopy(CameraRawDecoder& camera, const QString& raw, const QString& copy, uint32_t flags,
                   int32_t extraTurns) {
  PictureTransform developed;
  if (!camera.ConvertRaw(raw, copy, &developed, 0, kDefaultSdkQuality)) return false;
  const PictureTransform turns = developed.Then(extraTurns);
  if (turns.IsIdentity() && (flags & kDrawWithCorrection) == 0) return true;
  if (RotateAndSave(kSaveFormatJpeg, copy, copy, flags, turns, kDefaultQualityFactor, 0)) return true;
  DeleteFileForced(copy);
  return false;
}

// Why a RAW file could not be developed into its copy: the system's reason when the failed write
// left one, else why the file cannot be read.
QString DevelopmentFailure(const QString& raw) {
  return errno != 0 ? file_renaming::Reason(errno) : UnreadableReason(raw);
}

}  // namespace

bool CKestoDoc::MakeCorrectedCopy(DrawRequest& request) const {
  if (!camera_ || !IsCameraRawCode(request.decoderCode) || !request.WantsCorrection()) return false;
  const QString copy = MakeWorkCopyName(request.path);
  if (!DevelopedCopy(*camera_, request.path, copy, request.flags, 0)) return false;
  request.path = copy;
  request.decoderCode = ClassifyImageFile(copy);
  return true;
}

void CKestoDoc::PreparePrintCopies(const std::vector<CThumbItem*>& items) {
  ClearHandOffPaths();
  if (!camera_) return;
  for (CThumbItem* item : items) {
    if (!IsCameraRawCode(item->decoderCode) || item->appliedEdits < kEditCorrected) continue;
    item->handOffPath = MakeWorkCopyName(item->path);
    DevelopedCopy(*camera_, item->path, item->handOffPath, uint32_t(item->appliedEdits), item->quarterTurns);
  }
}

void CKestoDoc::RemovePrintCopy(CThumbItem& item) {
  if (!item.handOffPath.isEmpty() && item.handOffPath.compare(item.path, Qt::CaseInsensitive) != 0)
    DeleteFileForced(item.handOffPath);
  item.handOffPath.clear();
}

std::optional<HandOffCopyFailures> CKestoDoc::PrepareHandOffCopies(const HandOffCopyProgress& copiesMade) {
  ClearHandOffPaths();
  std::vector<CThumbItem*> copies;
  CThumbChain& chain = m_images.CurrentChain();
  for (CThumbItem* item = chain.FirstVisible(); item; item = chain.NextVisible(item)) {
    if (!item->selected || item->decoderCode == 0) continue;
    const bool raw = IsCameraRawCode(item->decoderCode);
    if (item->appliedEdits == 0 && (!raw || context_.settings->rawConversion == 0)) {
      item->handOffPath = item->path;
    } else {
      copies.push_back(item);
    }
  }
  HandOffCopyFailures failures;
  const int count = static_cast<int>(copies.size());
  for (int made = 0;; ++made) {
    if (copiesMade && !copiesMade(made, count)) {
      // Nothing half-prepared is left for the next hand-off to pick up.
      for (int i = 0; i < made; ++i) RemovePrintCopy(*copies[i]);
      ClearHandOffPaths();
      return std::nullopt;
    }
    if (made == count) return failures;
    const QString reason = MakeHandOffCopy(*copies[made]);
    if (!reason.isEmpty()) failures.push_back({copies[made], reason});
  }
}

QString CKestoDoc::MakeHandOffCopy(CThumbItem& item) {
  if (!IsCameraRawCode(item.decoderCode)) return HandOffEditedPicture(item);
  item.handOffPath = MakeWorkCopyName(item.path);
  return camera_ ? HandOffDevelopedRaw(item) : UnreadableReason(item.path);
}

// A RAW file goes upright as the grid shows it (its orientation and the user's turns), corrected
// when asked, with its Exif put back: no portrait is handed off lying on its side, nor turned a
// second time by the program it goes to.
QString CKestoDoc::HandOffDevelopedRaw(const CThumbItem& item) {
  errno = 0;
  if (!DevelopedCopy(*camera_, item.path, item.handOffPath, uint32_t(item.appliedEdits), item.quarterTurns))
    return DevelopmentFailure(item.path);
  QString reason;
  if (RewriteExif(kSaveFormatJpeg, item.path, item.handOffPath, item.shootingInfo, &reason))
    return {};
  DeleteFileForced(item.handOffPath);
  return reason;
}

// Turned upright by the source's orientation and the user's turns and corrected, from an
// orientation-free copy, then given the source's Exif (with orientation 1); a copy that misses
// a step is removed.
QString CKestoDoc::HandOffEditedPicture(CThumbItem& item) {
  QString intermediate, reason;
  const bool copied = SaveCopyWithoutOrientation(kSaveFormatJpeg, item.path, *context_.workDir, intermediate, &reason);
  // Named once the intermediate copy exists, so the two never share a name.
  item.handOffPath = MakeWorkCopyName(item.path);
  if (!copied) return reason;
  const bool written = RotateAndSave(kSaveFormatJpeg, intermediate, item.handOffPath, uint32_t(item.appliedEdits),
                                     OrientationTransformOf(item.path).Then(item.quarterTurns), kDefaultQualityFactor,
                                     0, &reason) &&
                       RewriteExif(kSaveFormatJpeg, item.path, item.handOffPath, item.shootingInfo, &reason);
  if (!written) DeleteFileForced(item.handOffPath);
  DeleteFileForced(intermediate);
  return written ? QString() : reason;
}

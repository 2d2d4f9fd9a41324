/*
 * Loads one picture into a single bitmap, corrects it if asked, mirrors and turns it, then saves
 * it, each step working on the result of the one before. A failed load, mirror, turn or save ends
 * the run with a reason for the caller.
 */
#include "imaging/RotateAndSave.h"

#include "imaging/DrawRequest.h"
#include "imaging/ImageCorrection.h"
#include "imaging/SaveFailure.h"
#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
#include "platform/base/PictureFile.h"
#include "platform/lead/LBitmapBase.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// Angles count hundredths of a degree, so one quarter turn is 9000. The 0 for other values tells
// the caller to skip the turn.
L_INT AngleOfQuarterTurns(int32_t quarterTurns) {
  switch (quarterTurns) {
    case 1: return 9000;
    case 2: return 18000;
    case 3: return 27000;
    default: return 0;
  }
}

// Compares device and inode, so two spellings of a path, or a link and its file, count as the
// same. A target that does not exist yet fails `stat` and gives false.
bool SameFile(const QString& first, const QString& second) {
  struct stat a {}, b {};
  return ::stat(NativeName(first).constData(), &a) == 0 &&
         ::stat(NativeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

BOOL RotateAndSave(int32_t format, const QString& source, const QString& target, uint32_t flags,
                   PictureTransform transform, int32_t qualityFactor, int32_t bitsPerPixel, QString* reason) {
  LBitmapBase bitmap;
  // A deep TIFF keeps its 16-bit samples; everything else is turned at 8 bits. A JPEG past the
  // segment budget (platform/base/PictureFile.h) is not decoded.
  if (!picture_file::MayDecode(picture_file::Open(source)) ||
      bitmap.Load(source, bitsPerPixel == 48 ? 0 : 24, ORDER_BGRORGRAY, 1) != SUCCESS) {
    if (reason) *reason = UnreadableReason(source);
    return FALSE;
  }
  const L_INT xDpi = bitmap.GetXResolution(), yDpi = bitmap.GetYResolution();
  if (flags & kDrawWithCorrection) CorrectLeadBitmap(bitmap);  // an uncorrectable picture is saved as it is
  const L_INT angle = AngleOfQuarterTurns(transform.quarterTurns);
  if ((transform.mirrored && bitmap.Reverse() != SUCCESS) || (angle != 0 && bitmap.Rotate(angle) != SUCCESS)) {
    if (reason) *reason = file_renaming::Reason(ENOMEM);
    return FALSE;
  }
  bitmap.SetResolution(xDpi, yDpi);
  // Only a save onto the source itself may replace a file.
  const L_UINT saveFlags = SameFile(source, target) ? 0 : SAVE_NO_REPLACE;
  const L_INT bits = bitsPerPixel == 0 ? bitmap.GetBitsPerPixel() : bitsPerPixel;
  if (bitmap.Save(target, format, bits, qualityFactor, saveFlags) != SUCCESS) {
    if (reason) *reason = bitmap.LastSaveError();
    return FALSE;
  }
  return TRUE;
}

/*
 * Chooses the code by exposure program first; only some programs then look at the flash and
 * red-eye settings.
 */
#include "imaging/CameraFlashCode.h"

namespace {

constexpr int32_t kProgramAperturePriority = 2, kProgramLocked = 8, kProgramFullAuto = 9, kProgramFlashOff = 15;

// Flash 1 without red-eye gives 25; any other nonzero flash gives 89.
int32_t FullAutoFlashCode(int32_t flash, int32_t redEye) {
  if (flash == 0) {
    if (redEye == 0) return 21;
    return redEye == 1 ? 0 : 89;
  }
  return flash == 1 && redEye == 0 ? 25 : 89;
}

}  // namespace

int32_t CameraFlashCode(int32_t flash, int32_t redEye, int32_t exposureProgram) {
  switch (exposureProgram) {
    case kProgramAperturePriority:
      if (flash == 0) return 0;
      // Red-eye adds 64: 9 becomes 73, as 1 becomes 65 below.
      return redEye != 0 ? 73 : 9;
    case kProgramLocked: return 16;
    case kProgramFullAuto: return FullAutoFlashCode(flash, redEye);
    case kProgramFlashOff: return 32;
    default:
      if (flash == 0) return 0;
      return redEye != 0 ? 65 : 1;
  }
}

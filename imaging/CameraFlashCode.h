#pragma once

#include <cstdint>

// The camera's flash code (a value of the camera flash table) from its flash setting, red-eye
// setting and exposure program.
int32_t CameraFlashCode(int32_t flash, int32_t redEye, int32_t exposureProgram);

#pragma once

#include <QString>

#include <cstdint>

// The decoder code a file starts with, from its extension (case-insensitive): .jpeg, .jpg,
// .jpe → 4; .tiff, .tif → 5 when the TIFF is of the camera decoder's layout, else 7; .kd2 → 1;
// .kdr → 8; anything else → 0 (never drawn).
uint16_t ClassifyImageFile(const QString& path);

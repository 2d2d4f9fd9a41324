#pragma once

#include "imaging/ImageAccess.h"

#include <QString>

// The box the thumbnail grid draws pictures into.
inline constexpr int kThumbnailBox = 158;

// Draws `path` as the grid would (fitted into the box, through the decoder `code` picks) and,
// when `outputPath` is given, writes the thumbnail as JPEG like the peer tools do. False when
// the picture could not be drawn.
bool MakeThumbnail(ImageAccess& access, const QString& path, uint16_t code, const QString& outputPath = {});

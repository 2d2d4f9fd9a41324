#pragma once

#include "imaging/ImageAccess.h"

#include <QString>

// The box the thumbnail grid draws pictures into.
inline constexpr int kThumbnailBox = 158;

// Draws `path` as the grid would (fitted into the box, through the decoder `code` picks) and,
// when `outputPath` is given, writes the thumbnail as JPEG like the peer tools do. False when
// the picture could not be drawn.
bool MakeThumbnail(ImageAccess& access, const QString& path, uint16_t code, const QString& outputPath = {});

// As the thumbnail loader does: the decoder code the program gives the file, then, when that
// draws nothing, once the code the loader falls back to (4 to 3, 7 to 6, ...).
bool MakeLoaderThumbnail(ImageAccess& access, const QString& path, const QString& outputPath = {});

#pragma once

#include "platform/gdi/TurnedImage.h"

#include <QString>

// The Exif orientation (tag 274) as the transform that shows the stored pixels upright, as the
// Exif standard defines it: 2 mirrors, 3 turns twice, 4 mirrors top to bottom, 5 transposes,
// 6 turns once, 7 transposes across the other diagonal, 8 turns three times. Any other value
// (1, a missing tag) leaves the pixels as stored.
PictureTransform OrientationTransform(int orientation);
// The orientation transform of the picture file at `path`; the identity when it has no tag or
// cannot be read.
PictureTransform OrientationTransformOf(const QString& path);

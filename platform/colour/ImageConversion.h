#pragma once

// Converting a Qt image from one profile's colours to another's.

#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"

#include <QImage>

// `image` (in the colours of `source`) in the colours of `target`: RGB32 or ARGB32 (as the
// picture has transparency) for an RGB target, Grayscale8 for a grey one. A 16-bit RGB image
// stays RGBX64 / RGBA64 for an RGB target. The result carries no Qt colour space. A null image
// when the transform cannot be made (a profile that does not fit the picture's samples, or a
// CMYK target, which no Qt image holds).
QImage ConvertedImage(const QImage& image, const IccProfile& source, const IccProfile& target,
                      RenderingIntent intent = RenderingIntent::RelativeColorimetric, bool blackPointCompensation = true);

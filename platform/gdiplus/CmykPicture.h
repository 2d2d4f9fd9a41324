#pragma once

// CMYK pictures for the built-in engine. Qt's readers turn CMYK samples into RGB by a formula
// that knows no profile; these read the samples themselves and convert them with the
// picture's profile (or the standard press profile) to sRGB.

#include "platform/colour/IccProfile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Whether page `frame` of the file (Qt's format name "jpeg" or "tiff") holds 8-bit CMYK
// samples that ReadCmykAsSrgb reads.
bool HoldsCmyk(const QString& path, const QByteArray& format, int frame);
// The page as RGB32 in sRGB, converted from `profile` (relative colorimetric, black-point
// compensation). A JPEG is decoded at the smallest of 1/2, 1/4, 1/8 that still covers
// `storedTarget` when that is given. Null on failure.
QImage ReadCmykAsSrgb(const QString& path, const QByteArray& format, int frame, QSize storedTarget,
                      const IccProfile& profile);

#pragma once

// The colours of the pictures a PDF shows, declared after the PDF was written: cairo writes
// every picture in a device space (DeviceRGB or DeviceGray, a JPEG in the space of its
// components), which a colour-managed reader or printer takes for its own device's colours.

#include <QByteArray>
#include <QString>

#include <vector>

struct DeclaredJpeg {
  QByteArray bytes;       // the JPEG file the PDF embeds as it is
  QByteArray iccProfile;  // the profile that gives its colours
};

struct PictureColours {
  std::vector<DeclaredJpeg> jpegs;
  // The profiles of the pictures the PDF holds as pixels, by the device space cairo gave them
  // (a picture of greys only is written as DeviceGray). An empty one leaves that space as it is.
  QByteArray rgbPixels;
  QByteArray greyPixels;
  // The printer's own profile, when the pictures were converted to it: their device values are
  // then meant for that printer as they stand, and the PDF says so with an output intent.
  QByteArray outputIntent;
};

// Writes `out`: the PDF `in` with every picture in `colours` given an ICCBased colour space
// carrying its profile (soft masks stay DeviceGray), and the output intent added. The file is
// copied byte for byte, each picture's colour space entry changed in place to a reference of
// the same length, and the profiles follow as an incremental update: no stream is read into
// memory but a placed JPEG's (to know it), none is rewritten, so a JPEG keeps its bytes and a
// picture of any size costs no memory. False, with `out` not written, when `in` cannot be read
// or `out` cannot be written, or when a profile's colour components do not match the picture's.
bool DeclarePictureColours(const QString& in, const QString& out, const PictureColours& colours);

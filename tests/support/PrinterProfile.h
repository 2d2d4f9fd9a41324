#pragma once

// A printer's output profile for colour tests: RGB samples of a printer whose gamut is smaller
// than sRGB's (duller primaries, a raised black, gamma 1.8), made with LittleCMS.

#include <QByteArray>

namespace printer_profile {

QByteArray PhotoPrinterProfile();

}  // namespace printer_profile

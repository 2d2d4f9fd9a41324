#pragma once

// A printer's output profile for colour tests: RGB samples of a printer whose gamut is smaller
// than sRGB's (duller primaries, a raised black, gamma 1.8), made with LittleCMS, without a
// description.

#include <QString>

namespace printer_profile {

// Writes it into the file `path` as an ICC profile of `version` (2.1 or 4.3: LittleCMS links
// version 4 matrix profiles without clipping); false when it cannot be written.
bool WritePhotoPrinterProfile(const QString& path, double version = 4.3);

}  // namespace printer_profile

#include "tests/support/PrinterProfile.h"

#include <lcms2.h>

#include <QFile>

#include <cmath>

namespace printer_profile {

bool WritePhotoPrinterProfile(const QString& path, double version) {
  const cmsCIExyY white{0.3457, 0.3585, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.60, 0.33, 1.0}, {0.30, 0.58, 1.0}, {0.16, 0.09, 1.0}};
  // Black at 3 % of white, what ink on paper reaches, so that black-point compensation matters:
  // (a x)^1.8 + 0.03, white still 1.
  const cmsFloat64Number parameters[4] = {1.8, std::pow(0.97, 1 / 1.8), 0.0, 0.03};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 2, parameters);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  // No description of its own: the program names it by its file.
  cmsSetProfileVersion(profile, version);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr);
  const bool written = cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
  cmsCloseProfile(profile);
  return written;
}

}  // namespace printer_profile

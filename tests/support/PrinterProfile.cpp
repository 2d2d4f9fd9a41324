#include "tests/support/PrinterProfile.h"

#include <lcms2.h>

#include <cmath>

namespace printer_profile {

QByteArray PhotoPrinterProfile() {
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
  cmsSetProfileVersion(profile, 2.1);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", "Photo printer on glossy paper");
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace printer_profile

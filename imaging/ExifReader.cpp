// The Exif reader of the built-in decoder: shooting information from a JPEG's or TIFF's
// property items.
#include "imaging/GdiplusDecoder.h"
#include "imaging/NoThrow.h"
#include "imaging/PropertyValues.h"
#include "imaging/ShootingInfoFormat.h"
#include "imaging/ShootingInfoTables.h"
#include "platform/gdiplus/GpBitmap.h"

#include <cmath>

namespace {

enum ExifTag : uint32_t {
  kMake = 271,
  kModel = 272,
  kCopyright = 33432,
  kExposureTime = 33434,
  kFNumber = 33437,
  kExposureProgram = 34850,
  kIsoSpeed = 34855,
  kDateTimeOriginal = 36867,
  kExposureBias = 37380,
  kSubjectDistance = 37382,
  kMeteringMode = 37383,
  kLightSource = 37384,
  kFlash = 37385,
  kFocalLength = 37386,
  kPixelXDimension = 40962,
  kPixelYDimension = 40963,
};

// A missing tag gives an empty text, which the rewriting code later takes as nothing to write.
void ReadTexts(const GpBitmap& bitmap, ShootingInfo& info) {
  info.make = AsciiText(bitmap, kMake).value_or(QString());
  info.model = AsciiText(bitmap, kModel).value_or(QString());
  info.dateTaken = AsciiText(bitmap, kDateTimeOriginal).value_or(QString());
}

// A coded value's text; no table holds a value beyond 16 bits, so a larger one finds none.
QString CodedText(const GpBitmap& bitmap, uint32_t tag, const ValueTable& table) {
  const auto value = FirstNumber(bitmap, tag);
  return value && *value <= UINT16_MAX ? LookupText(table, int32_t(*value)) : QString();
}

void ReadExposure(const GpBitmap& bitmap, ShootingInfo& info) {
  if (const auto time = FirstRational(bitmap, kExposureTime); time && time->second != 0) {
    info.exposureTimeText = FormatExposureTime(time->first, time->second);
    std::tie(info.exposureTimeNum, info.exposureTimeDen) = *time;
  }
  if (const auto aperture = FirstRational(bitmap, kFNumber); aperture && aperture->second != 0) {
    info.fNumberText = FormatAperture(aperture->first, aperture->second);
    std::tie(info.fNumberNum, info.fNumberDen) = *aperture;
  }
  info.meteringModeText = CodedText(bitmap, kMeteringMode, kExifMeteringModeTable);
  if (const auto bias = FirstSignedRational(bitmap, kExposureBias)) {
    info.exposureBiasKnown = 1;
    if (bias->second != 0) {
      info.exposureBiasText = FormatExifExposureBias(bias->first, bias->second);
      std::tie(info.exposureBiasNum, info.exposureBiasDen) = *bias;
    } else {
      info.exposureBiasText = FormatExifExposureBias(0, 0);
    }
  }
  if (const auto focal = FirstRational(bitmap, kFocalLength); focal && focal->second != 0) {
    info.focalLengthText = FormatFocalLength(focal->first, focal->second);
    std::tie(info.focalLengthNum, info.focalLengthDen) = *focal;
  }
}

// Exif gives a distance of 0 for "unknown"; a zero denominator is no distance either.
QString SubjectDistanceText(const GpBitmap& bitmap) {
  const auto distance = FirstRational(bitmap, kSubjectDistance);
  if (!distance || distance->first == 0 || distance->second == 0) return ResourceString(kUnknownSubjectDistanceString);
  return FormatSubjectDistance(distance->first, distance->second);
}

void ReadCodedFields(const GpBitmap& bitmap, ShootingInfo& info) {
  info.exposureProgramText = CodedText(bitmap, kExposureProgram, kExifExposureProgramTable);
  info.subjectDistanceText = SubjectDistanceText(bitmap);
  info.lightSourceText = CodedText(bitmap, kLightSource, kExifLightSourceTable);
  info.flashText = CodedText(bitmap, kFlash, kExifFlashTable);
  if (const auto iso = FirstNumber(bitmap, kIsoSpeed)) {
    info.isoText = FormatInteger(*iso);
    info.isoKnown = 1;
  }
}

// The tag's pixel count when it is not 0, else the picture's own, 16 bits wide.
QString TagOrPicture(const GpBitmap& bitmap, uint32_t tag, uint32_t pictureValue) {
  const auto value = FirstNumber(bitmap, tag);
  return FormatInteger(value && *value != 0 ? *value : uint16_t(pictureValue));
}

// The resolution the picture is measured and printed at (its JFIF density, resolution tags or
// the 96 dpi default), rounded to whole dots per inch: the tags alone may give a bare aspect
// ratio or a density in another unit.
QString ResolutionText(double dotsPerInch) { return FormatInteger(std::llround(dotsPerInch)); }

void ReadPictureFields(const GpBitmap& bitmap, ShootingInfo& info) {
  info.widthText = TagOrPicture(bitmap, kPixelXDimension, bitmap.Width());
  info.heightText = TagOrPicture(bitmap, kPixelYDimension, bitmap.Height());
  info.xResolutionText = ResolutionText(bitmap.HorizontalResolution());
  info.yResolutionText = ResolutionText(bitmap.VerticalResolution());
  info.rightsNotice = AsciiText(bitmap, kCopyright).value_or(QString());
}

}  // namespace

// Starts from cleared info so that nothing of a previous file remains, then lets each helper fill
// its own group of fields. The result of the guarded block is ignored: the answer is TRUE even for
// a file that does not open, and callers must look at the fields themselves.
BOOL GdiplusDecoder::ReadExifInfo(const QString& path, ShootingInfo& info) {
  ClearShootingInfo(info);
  NoThrow(0, [&] {
    const auto bitmap = GpBitmap::FromFile(path, false);
    if (!bitmap) {
      // A file that does not open shows the same distance text as one without the tag.
      info.subjectDistanceText = ResourceString(kUnknownSubjectDistanceString);
      return 0;
    }
    ReadTexts(*bitmap, info);
    ReadExposure(*bitmap, info);
    ReadCodedFields(*bitmap, info);
    ReadPictureFields(*bitmap, info);
    return 0;
  });
  return TRUE;
}

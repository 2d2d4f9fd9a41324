// The Exif reader of the built-in decoder: shooting information from a JPEG's or TIFF's
// property items.
#include "imaging/GdiplusDecoder.h"
#include "imaging/NoThrow.h"
#include "imaging/PropertyValues.h"
#include "imaging/ShootingInfoFormat.h"
#include "imaging/ShootingInfoTables.h"
#include "platform/gdiplus/GpBitmap.h"

namespace {

// Property tag numbers in decimal, as the bitmap's items are keyed. The rewriting code uses some
// of the same numbers as plain literals, so a change here does not reach it.
enum ExifTag : uint32_t {
  kMake = 271,
  kModel = 272,
  kXResolution = 282,
  kYResolution = 283,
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

void ReadExposure(const GpBitmap& bitmap, ShootingInfo& info) {
  // A fraction with a zero denominator counts as absent: the text and both numbers keep their
  // cleared values, and the formatter never gets a zero divisor. Aperture and focal length follow
  // the same rule.
  if (const auto time = FirstRational(bitmap, kExposureTime); time && time->second != 0) {
    info.exposureTimeText = FormatExposureTime(time->first, time->second);
    // The raw fraction is kept beside the text so that it can be written to a copy without
    // rounding: 1/125 stays 1 and 125.
    std::tie(info.exposureTimeNum, info.exposureTimeDen) = *time;
  }
  if (const auto aperture = FirstRational(bitmap, kFNumber); aperture && aperture->second != 0) {
    info.fNumberText = FormatAperture(aperture->first, aperture->second);
    std::tie(info.fNumberNum, info.fNumberDen) = *aperture;
  }
  if (const auto metering = FirstShort(bitmap, kMeteringMode))
    info.meteringModeText = LookupText(kExifMeteringModeTable, *metering);
  if (const auto bias = FirstRational(bitmap, kExposureBias)) {
    // Unlike the other fractions, the bias has its own flag, because a bias of zero is a real
    // value. The flag is set even when the denominator is 0; the text is then formatted from 0 and
    // 0 and the stored numbers stay cleared.
    info.exposureBiasKnown = 1;
    if (bias->second != 0) {
      info.exposureBiasText = FormatExifExposureBias(bias->first, bias->second);
      std::tie(info.exposureBiasNum, info.exposureBiasDen) = *bias;
    } else {
      info.exposureBiasText = FormatExifExposureBias(0, 0);
    }
  }
  if (const auto focal = FirstRational(bitmap, kFocalLength); focal && focal->second != 0) {
    info.focalLengthText = FormatExifFocalLength(focal->first, focal->second);
    std::tie(info.focalLengthNum, info.focalLengthDen) = *focal;
  }
}

void ReadCodedFields(const GpBitmap& bitmap, ShootingInfo& info) {
  if (const auto program = FirstShort(bitmap, kExposureProgram))
    info.exposureProgramText = LookupText(kExifExposureProgramTable, *program);
  const auto distance = FirstShort(bitmap, kSubjectDistance);
  // This field gets a text in either case: without the tag it says the distance is unknown, while
  // the other coded fields here are left as they were.
  info.subjectDistanceText = distance ? FormatInteger(*distance) : ResourceString(kUnknownSubjectDistanceString);
  if (const auto light = FirstShort(bitmap, kLightSource)) info.lightSourceText = LookupText(kExifLightSourceTable, *light);
  if (const auto flash = FirstShort(bitmap, kFlash)) info.flashText = LookupText(kExifFlashTable, *flash);
  if (const auto iso = FirstShort(bitmap, kIsoSpeed)) {
    // The number goes in as plain text and the flag tells writers that it was really read.
    info.isoText = FormatInteger(*iso);
    info.isoKnown = 1;
  }
}

// A tag's value when `usable` accepts it, else the picture's own value, 16 bits wide.
QString TagOrPicture(const GpBitmap& bitmap, uint32_t tag, bool (*usable)(uint16_t), uint32_t pictureValue) {
  QString text;
  // A tag the test rejects is treated like a missing one: a stored width of 0 on a picture 6000
  // wide gives "6000".
  if (const auto value = FirstShort(bitmap, tag); value && usable(*value)) text = FormatInteger(*value);
  text = text.trimmed();
  return text.isEmpty() ? FormatInteger(uint16_t(pictureValue)) : text;
}

bool NonZero(uint16_t value) { return value != 0; }
// Both ends count as plausible; 0 or 6000 makes the caller fall back to the bitmap's resolution.
bool PlausibleResolution(uint16_t value) { return value >= 1 && value <= 5000; }

void ReadPictureFields(const GpBitmap& bitmap, ShootingInfo& info) {
  info.widthText = TagOrPicture(bitmap, kPixelXDimension, NonZero, bitmap.Width());
  info.heightText = TagOrPicture(bitmap, kPixelYDimension, NonZero, bitmap.Height());
  // The cast to an integer drops the fraction of the bitmap's resolution, so 299.9 becomes 299.
  info.xResolutionText =
      TagOrPicture(bitmap, kXResolution, PlausibleResolution, uint32_t(int32_t(bitmap.HorizontalResolution())));
  info.yResolutionText =
      TagOrPicture(bitmap, kYResolution, PlausibleResolution, uint32_t(int32_t(bitmap.VerticalResolution())));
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

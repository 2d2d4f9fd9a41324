// The camera-SDK readers of the shooting information: ReadRawInfo fills a cleared record,
// FillInfoGapsFromRaw only the fields a deep-colour TIFF's Exif left empty.
#include "imaging/CameraFlashCode.h"
#include "imaging/CameraPicture.h"
#include "imaging/CameraRawDecoder.h"
#include "imaging/NoThrow.h"
#include "imaging/ShootingInfoFormat.h"
#include "imaging/ShootingInfoTables.h"

using namespace camerasdk;

namespace {

// Fills the record from one opened picture. With `gapsOnly` a field is first trimmed and read
// only when that leaves it empty.
class RawInfoFiller {
 public:
  // Both references are kept, not copied, so the picture and the record must outlive the filler;
  // ReadInfo uses it within one statement.
  RawInfoFiller(const CameraPicture& picture, ShootingInfo& info, bool gapsOnly)
      : picture_(picture), info_(info), gapsOnly_(gapsOnly) {}

  // 1 when this call read the model.
  BOOL Fill() {
    FillText(info_.make, kPropMake);
    // Decides the result alone. When filling gaps, a record that already names its model gives 0,
    // even if other fields are filled below.
    const BOOL modelRead = FillText(info_.model, kPropModel) ? TRUE : FALSE;
    FillDate();
    FillExposure();
    // FillCoded and the fillers for bias, focal length, flash and ISO do not test for a gap
    // themselves, so the test stands here. FillText and FillDate make their own.
    if (IsGap(info_.meteringModeText)) FillCoded(info_.meteringModeText, kPropMeteringMode, kCameraMeteringModeTable);
    if (IsGap(info_.exposureBiasText)) FillExposureBias();
    if (IsGap(info_.focalLengthText)) FillFocalLength();
    if (IsGap(info_.exposureProgramText))
      FillCoded(info_.exposureProgramText, kPropExposureProgram, kCameraExposureProgramTable);
    // Nothing is asked of the camera for this field; a gap gets the fixed text for an unknown
    // distance.
    if (IsGap(info_.subjectDistanceText)) info_.subjectDistanceText = ResourceString(kUnknownSubjectDistanceString);
    if (IsGap(info_.lightSourceText)) FillCoded(info_.lightSourceText, kPropLightSource, kCameraLightSourceTable);
    if (IsGap(info_.flashText)) FillFlash();
    if (IsGap(info_.isoText)) FillIso();
    FillDimensions();
    FillText(info_.rightsNotice, kPropRightsNotice);
    return modelRead;
  }

 private:
  // Changes the field as well as testing it: when filling gaps, the trimmed text stays even if it
  // is not empty. The full reader treats each field as a gap and leaves its text alone.
  bool IsGap(QString& field) const {
    if (!gapsOnly_) return true;
    field = field.trimmed();
    return field.isEmpty();
  }

  // True just when the camera supplied the text in this call. A property the camera lacks leaves
  // the field as it was.
  bool FillText(QString& field, int32_t id) {
    if (!IsGap(field)) return false;
    const auto text = picture_.Text(id);
    if (text) field = *text;
    return text.has_value();
  }

  void FillCoded(QString& field, int32_t id, const ValueTable& table) {
    if (const auto value = picture_.Int32(id)) field = LookupText(table, *value);
  }

  void FillDate() {
    if (!IsGap(info_.dateTaken)) return;
    if (const auto date = picture_.Date())
      info_.dateTaken = FormatCameraDate((*date)[0], (*date)[1], (*date)[2], (*date)[3], (*date)[4], (*date)[5]);
  }

  // Exposure time and aperture are taken whenever the camera has them, gaps or not.
  void FillExposure() {
    if (const auto time = picture_.UnsignedRational(kPropExposureTime)) {
      info_.exposureTimeText = FormatExposureTime(time->first, time->second);
      info_.exposureTimeNum = time->first;
      info_.exposureTimeDen = time->second;
    }
    const auto aperture = picture_.UnsignedRational(kPropFNumber);
    // A denominator of 0 skips text and numbers together, so the three aperture fields keep
    // describing the same value.
    if (aperture && aperture->second != 0) {
      info_.fNumberText = FormatAperture(aperture->first, aperture->second);
      info_.fNumberNum = aperture->first;
      info_.fNumberDen = aperture->second;
    }
  }

  void FillExposureBias() {
    const auto bias = picture_.Rational(kPropExposureBias);
    if (!bias) return;
    info_.exposureBiasKnown = 1;
    // A zero bias is stored as 0 and 0 whatever its denominator: 0/3 leaves both numbers at 0.
    // Code that uses the pair must not divide without testing the denominator; `exposureBiasKnown`
    // marks that the value was read.
    const bool zero = bias->first == 0;
    info_.exposureBiasText = FormatCameraExposureBias(bias->first, bias->second);
    info_.exposureBiasNum = zero ? 0 : bias->first;
    info_.exposureBiasDen = zero ? 0 : bias->second;
  }

  void FillFocalLength() {
    const auto focal = picture_.UnsignedRational(kPropFocalLength);
    // Without a usable denominator the text and both numbers stay as they were.
    if (!focal || focal->second == 0) return;
    info_.focalLengthText = FormatFocalLength(focal->first, focal->second);
    info_.focalLengthNum = focal->first;
    info_.focalLengthDen = focal->second;
  }

  void FillFlash() {
    // A property the camera lacks counts as 0, so a flash text is looked up even when none of the
    // three can be read.
    const int32_t flash = picture_.Int32(kPropFlashFired).value_or(0);
    const int32_t redEye = picture_.Int32(kPropRedEyeReduction).value_or(0);
    const int32_t program = picture_.Int32(kPropExposureProgram).value_or(0);
    info_.flashText = LookupText(kCameraFlashTable, CameraFlashCode(flash, redEye, program));
  }

  void FillIso() {
    const auto iso = picture_.Int32(kPropIso);
    if (!iso) return;
    info_.isoText = FormatInteger(*iso);
    info_.isoKnown = 1;
  }

  // The full reader always takes the developed picture's size; the gap filler only when the
  // height or the resolution is missing or 0.
  void FillDimensions() {
    if (gapsOnly_) {
      // IsGap trims before the comparison, so " 0 " also counts as missing. The width is not
      // tested, yet it is replaced with the rest: a height of 3000 beside a resolution of 0 has
      // all four fields rewritten, which keeps width and height from the same source.
      const bool missing = IsGap(info_.heightText) || info_.heightText == "0" || IsGap(info_.xResolutionText) ||
                           info_.xResolutionText == "0";
      if (!missing) return;
    }
    const auto info = picture_.Info(gapsOnly_ ? kSourcePicture : kSourceDeveloped);
    if (!info) return;
    info_.widthText = FormatInteger(info->width);
    info_.heightText = FormatInteger(info->height);
    // Not read from the picture: both resolutions are set to the constant 72.
    info_.xResolutionText = info_.yResolutionText = "72";
  }

  const CameraPicture& picture_;
  ShootingInfo& info_;
  const bool gapsOnly_;
};

}  // namespace

BOOL CameraRawDecoder::ReadRawInfo(const QString& path, ShootingInfo& info) {
  return NoThrow<BOOL>(FALSE, [&] {
    // Cleared before the file is opened, so a file that cannot be opened leaves an empty record
    // instead of the previous picture's values.
    ClearShootingInfo(info);
    return ReadInfo(path, info, false);
  });
}

BOOL CameraRawDecoder::FillInfoGapsFromRaw(const QString& path, ShootingInfo& info) {
  // The record is not cleared here, since what it already holds decides which fields are read. If
  // the file cannot be opened it stays untouched.
  return NoThrow<BOOL>(FALSE, [&] { return ReadInfo(path, info, true); });
}

// FALSE has two meanings: the file did not open, or it did but Fill read no model. In the second
// case other fields may have been filled, so the record can still be of use.
BOOL CameraRawDecoder::ReadInfo(const QString& path, ShootingInfo& info, bool gapsOnly) {
  CameraPicture picture;
  if (!picture.Open(path)) return FALSE;
  return RawInfoFiller(picture, info, gapsOnly).Fill();
}

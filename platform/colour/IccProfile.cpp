/*
 * Makes IccProfile values from bytes, files or built-in definitions. They all pass through
 * FromBytes, which opens the bytes with LittleCMS, refuses kinds that cannot describe pixels, and
 * stores the bytes with the facts read from them in a shared block. Built-in profiles start as
 * LittleCMS objects, which SavedBytes turns into bytes and BuiltIn reads back. NeutralGrey derives
 * a grey profile by measuring luminance along an RGB profile's neutral axis.
 */
#include "platform/colour/IccProfile.h"

#include "platform/base/RegularFile.h"
#include "platform/colour/LcmsProfile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <vector>

using colour_internal::Open;
using colour_internal::ProfileHandle;

// Filled in by FromBytes and const from then on, so copies of a profile can share it between
// threads without a lock.
struct IccProfile::Data {
  QByteArray bytes;
  ColourModel model = ColourModel::Other;
  QString description;
};

namespace {

ColourModel ModelOf(cmsHPROFILE profile) {
  switch (cmsGetColorSpace(profile)) {
    case cmsSigRgbData: return ColourModel::Rgb;
    case cmsSigGrayData: return ColourModel::Grey;
    case cmsSigCmykData: return ColourModel::Cmyk;
    default: return ColourModel::Other;
  }
}

// Whether the profile can describe pixels: a device or colour-space profile that says how its
// colours map to the connection space.
bool DescribesPixels(cmsHPROFILE profile) {
  switch (cmsGetDeviceClass(profile)) {
    case cmsSigInputClass:
    case cmsSigDisplayClass:
    case cmsSigOutputClass:
    case cmsSigColorSpaceClass: break;
    default: return false;
  }
  return cmsIsIntentSupported(profile, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT) ||
         cmsIsIntentSupported(profile, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT);
}

QString DescriptionOf(cmsHPROFILE profile) {
  // Text beyond the 255 characters that fit beside the terminator is cut off.
  std::array<wchar_t, 256> text{};
  const cmsUInt32Number written = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(),
                                                    cmsUInt32Number(text.size() * sizeof(wchar_t)));
  return written ? QString::fromWCharArray(text.data()).trimmed() : QString();
}

// A profile the engine made, as version 2 bytes with our own description.
QByteArray SavedBytes(cmsHPROFILE profile, const char* description) {
  cmsSetProfileVersion(profile, 2.1);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  // Writing the tag stored a copy, so the text can be freed before the profile is saved.
  cmsMLUfree(text);
  cmsUInt32Number size = 0;
  // With no buffer the call only works out the size; the second call fills the bytes.
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  // Takes over the caller's handle: pass a freshly made profile and do not use it afterwards.
  cmsCloseProfile(profile);
  return bytes;
}

struct ToneCurveFree {
  void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using ToneCurve = std::unique_ptr<cmsToneCurve, ToneCurveFree>;

QByteArray MatrixProfile(cmsCIExyY white, cmsCIExyYTRIPLE primaries, const ToneCurve& curve, const char* description) {
  // One curve serves all three channels, which keeps equal samples neutral. LittleCMS copies it
  // into the profile, so the caller may free its own once this returns.
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  return SavedBytes(cmsCreateRGBProfile(&white, &primaries, curves), description);
}

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyY kD50{0.3457, 0.3585, 1.0};

ToneCurve Gamma(double gamma) { return ToneCurve(cmsBuildGamma(nullptr, gamma)); }
ToneCurve SrgbCurve() {
  // Type 4 gives ((x + 0.055) / 1.055)^2.4 from 0.04045 upwards and x / 12.92 below. Both come to
  // about 0.00313 at the joint, so the curve has no step there.
  const cmsFloat64Number parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  return ToneCurve(cmsBuildParametricToneCurve(nullptr, 4, parameters));
}

IccProfile BuiltIn(const QByteArray& bytes) {
  // The engine's own profiles always open; anything else is a fault in the engine.
  std::optional<IccProfile> profile = IccProfile::FromBytes(bytes);
  Q_ASSERT(profile);
  return *profile;
}

}  // namespace

std::optional<IccProfile> IccProfile::FromBytes(const QByteArray& bytes) {
  // Checked before parsing, so oversized input never reaches the engine.
  if (bytes.isEmpty() || bytes.size() > kMaxBytes) return std::nullopt;
  const ProfileHandle profile = Open(bytes);
  if (!profile || !DescribesPixels(profile.get())) return std::nullopt;
  auto data = std::make_shared<Data>();
  data->bytes = bytes;
  data->model = ModelOf(profile.get());
  data->description = DescriptionOf(profile.get());
  return IccProfile(std::move(data));
}

std::optional<IccProfile> IccProfile::FromFile(const std::filesystem::path& path) {
  // A regular file only: a FIFO or device named as a profile never blocks the reader.
  QFile file;
  if (!regular_file::OpenInto(file, regular_file::Open(QByteArray(path.c_str()))) || file.size() > kMaxBytes)
    return std::nullopt;
  // Asks for one byte more than allowed, because the file may have grown since its size was
  // checked. It then yields 16777217 bytes and FromBytes refuses it, where a read of exactly the
  // limit would pass off a truncated file as whole.
  return FromBytes(file.read(kMaxBytes + 1));
}

IccProfile IccProfile::Srgb() {
  // The local static is built on the first call, and once only even when several threads arrive
  // together. The other built-in profiles work the same way.
  static const IccProfile profile = BuiltIn(SavedBytes(cmsCreate_sRGBProfile(), "sRGB IEC61966-2.1"));
  return profile;
}

IccProfile IccProfile::AdobeRgb() {
  static const IccProfile profile = BuiltIn(MatrixProfile(
      kD65, {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, Gamma(563.0 / 256.0),
      "Compatible with Adobe RGB (1998)"));
  return profile;
}

IccProfile IccProfile::ProPhotoRgb() {
  static const IccProfile profile = BuiltIn(MatrixProfile(
      kD50, {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}}, Gamma(1.8), "ProPhoto RGB (ROMM)"));
  return profile;
}

IccProfile IccProfile::DisplayP3() {
  static const IccProfile profile = BuiltIn(MatrixProfile(
      kD65, {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, SrgbCurve(), "Display P3"));
  return profile;
}

IccProfile IccProfile::GreyGamma22() {
  static const IccProfile profile = BuiltIn([] {
    const ToneCurve curve = Gamma(2.2);
    return SavedBytes(cmsCreateGrayProfile(&kD50, curve.get()), "Grey gamma 2.2");
  }());
  return profile;
}

const QByteArray& IccProfile::Bytes() const { return data_->bytes; }
ColourModel IccProfile::Model() const { return data_->model; }
QString IccProfile::Description() const { return data_->description; }

bool IccProfile::operator==(const IccProfile& other) const {
  // Copies share one block, so the pointer check settles them without comparing bytes.
  return data_ == other.data_ || data_->bytes == other.data_->bytes;
}

IccProfile IccProfile::NeutralGrey() const {
  if (Model() != ColourModel::Rgb) return *this;
  // The luminance of each equal-samples colour, relative to the profile's white.
  constexpr int kSamples = 1024;
  const ProfileHandle rgb = Open(*this);
  const ProfileHandle lab(cmsCreateLab4Profile(nullptr));
  cmsHTRANSFORM toLab =
      cmsCreateTransform(rgb.get(), TYPE_RGB_16, lab.get(), TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  // Without a transform there is nothing to measure, so a plain gamma 2.2 grey stands in.
  if (!toLab) return GreyGamma22();
  std::vector<cmsUInt16Number> luminance(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    // Spreads the samples evenly over the full 16-bit range: i = 0 gives 0, i = 1 gives 64 and i =
    // 1023 gives exactly 65535, so black and white are both measured.
    const cmsUInt16Number sample = cmsUInt16Number(i * 65535 / (kSamples - 1));
    const cmsUInt16Number samples[3] = {sample, sample, sample};
    cmsCIELab colour;
    cmsDoTransform(toLab, samples, &colour, 1);
    cmsCIEXYZ xyz;
    // L*a*b* is not linear in light but a tone curve must be, hence the step to XYZ, of which only
    // Y is used. L* 100 gives Y = 1, L* 50 about 0.184.
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &colour);
    // The clamp comes before the cast, since a Y slightly outside 0 to 1 would not fit 16 bits.
    // Adding 0.5 rounds: 0.184187 becomes 12070.7 and is stored as 12071.
    luminance[size_t(i)] = cmsUInt16Number(std::clamp(xyz.Y, 0.0, 1.0) * 65535.0 + 0.5);
  }
  cmsDeleteTransform(toLab);
  // Entry i is the light for input i / 1023, so the table itself is the grey profile's tone curve;
  // inputs between entries are interpolated.
  const ToneCurve curve(cmsBuildTabulatedToneCurve16(nullptr, kSamples, luminance.data()));
  const QByteArray description = ("Greys of " + Description()).toUtf8();
  return BuiltIn(SavedBytes(cmsCreateGrayProfile(&kD50, curve.get()), description.constData()));
}

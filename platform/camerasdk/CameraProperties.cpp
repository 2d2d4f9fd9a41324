/*
 * Turns the Exif and XMP data that Exiv2 reads from a picture into a map from property number to
 * typed bytes. ReadCameraMetadata() drives it: Exif properties go in first, XMP then fills a make
 * or model still missing, and the thumbnail and colour tags follow. The small Add helpers put
 * nothing in the map for an absent tag, so a number not found there means the picture does not
 * state it. The three Sdk functions keep no state and translate single Exif codes.
 */
#include "platform/camerasdk/CameraProperties.h"

#include "platform/camerasdk/CameraSdk.h"
#include "platform/colour/JpegIccChunks.h"
#include "platform/gdiplus/Exiv2File.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

namespace camerasdk {

namespace {

// Every text property has this size however short its text, and a caller of GetProperty() must ask
// for exactly that many bytes.
constexpr int kTextBytes = 256;

// The four bytes are in the machine's own order, ready to be copied into an int32_t; QByteArray
// takes a copy, so the pointer to the parameter does not outlive the call.
PropertyValue Int32Value(int32_t value) {
  return {kTypeInt32, QByteArray(reinterpret_cast<const char*>(&value), sizeof value)};
}

// Eight bytes, numerator first and never reduced or divided: an exposure of 10/2500 stays 10 and
// 2500.
PropertyValue RationalValue(int32_t numerator, int32_t denominator) {
  const std::array<int32_t, 2> pair{numerator, denominator};
  return {kTypeRational, QByteArray(reinterpret_cast<const char*>(pair.data()), sizeof pair)};
}

// Text cut to 255 bytes and zero-padded to the property's fixed size.
PropertyValue TextValue(const std::string& text) {
  QByteArray bytes(kTextBytes, '\0');
  // At most 255 bytes are copied, so the last of the 256 stays zero and ends the string even when
  // the text is 300 bytes long.
  memcpy(bytes.data(), text.data(), std::min<size_t>(text.size(), kTextBytes - 1));
  return {kTypeText, bytes};
}

// Null for a missing tag and for one without values, so callers may read value 0 of what they get.
// The pointer leads into `exif` and is good only while that lives unchanged.
const Exiv2::Exifdatum* Find(const Exiv2::ExifData& exif, const char* key) {
  const auto found = exif.findKey(Exiv2::ExifKey(key));
  return found == exif.end() || found->count() == 0 ? nullptr : &*found;
}

// Only the tag's first value counts. A missing tag stays distinct from a stored 0, which lets each
// caller choose its own fallback.
std::optional<int64_t> Number(const Exiv2::ExifData& exif, const char* key) {
  const Exiv2::Exifdatum* datum = Find(exif, key);
  if (!datum) return std::nullopt;
  return int64_t(datum->toLong(0));
}

// "YYYY:MM:DD HH:MM:SS" as seven numbers, the last one 0.
std::optional<PropertyValue> DateValue(const Exiv2::ExifData& exif) {
  // The time of shooting is preferred; the general date of the image stands in only when that tag
  // is absent, not when its text fails to parse.
  const Exiv2::Exifdatum* datum = Find(exif, "Exif.Photo.DateTimeOriginal");
  if (!datum) datum = Find(exif, "Exif.Image.DateTime");
  if (!datum) return std::nullopt;
  // "2009:07:04 18:30:05" becomes 2009, 7, 4, 18, 30, 5, 0: sscanf fills the first six and the
  // seventh keeps its initial zero.
  std::array<int32_t, 7> parts{};
  // All six numbers must be read. A date left blank, with only spaces and colons, matches none,
  // and the property is left out rather than given as zeros.
  if (std::sscanf(datum->toString().c_str(), "%d:%d:%d %d:%d:%d", &parts[0], &parts[1], &parts[2], &parts[3],
                  &parts[4], &parts[5]) != 6)
    return std::nullopt;
  return PropertyValue{kTypeInt32Array, QByteArray(reinterpret_cast<const char*>(parts.data()), sizeof parts)};
}

void AddText(CameraMetadata& metadata, const Exiv2::ExifData& exif, int32_t id, const char* key) {
  if (const Exiv2::Exifdatum* datum = Find(exif, key)) metadata.properties[id] = TextValue(datum->toString());
}

// Make and model that a raw converter kept only in the file's XMP packet.
void AddXmpText(CameraMetadata& metadata, const Exiv2::XmpData& xmp, int32_t id, const char* key) {
  // What Exif gave wins, so this must run after AddProperties().
  if (metadata.properties.count(id)) return;
  const auto found = xmp.findKey(Exiv2::XmpKey(key));
  if (found != xmp.end() && found->count() > 0) metadata.properties[id] = TextValue(found->toString());
}

// The pair is signed because an exposure bias can be negative, such as -1/3.
void AddRational(CameraMetadata& metadata, const Exiv2::ExifData& exif, int32_t id, const char* key) {
  const Exiv2::Exifdatum* datum = Find(exif, key);
  if (!datum) return;
  const Exiv2::Rational value = datum->toRational(0);
  metadata.properties[id] = RationalValue(value.first, value.second);
}

// Zero is kept; a negative number is treated like a missing one.
void AddNumber(CameraMetadata& metadata, int32_t id, std::optional<int64_t> value) {
  if (value && *value >= 0) metadata.properties[id] = Int32Value(int32_t(*value));
}

// Here 0 is a real code (program AE, automatic white balance), so absence is told by the empty
// optional and not by the value.
void AddCoded(CameraMetadata& metadata, int32_t id, std::optional<int32_t> sdkValue) {
  if (sdkValue) metadata.properties[id] = Int32Value(*sdkValue);
}

void AddProperties(CameraMetadata& metadata, const Exiv2::ExifData& exif) {
  AddText(metadata, exif, kPropMake, "Exif.Image.Make");
  AddText(metadata, exif, kPropModel, "Exif.Image.Model");
  AddText(metadata, exif, kPropRightsNotice, "Exif.Image.Copyright");
  if (auto date = DateValue(exif)) metadata.properties[kPropDateTaken] = *date;
  AddRational(metadata, exif, kPropExposureTime, "Exif.Photo.ExposureTime");
  AddRational(metadata, exif, kPropFNumber, "Exif.Photo.FNumber");
  AddRational(metadata, exif, kPropExposureBias, "Exif.Photo.ExposureBiasValue");
  AddRational(metadata, exif, kPropFocalLength, "Exif.Photo.FocalLength");
  AddNumber(metadata, kPropOrientation, Number(exif, "Exif.Image.Orientation"));
  AddNumber(metadata, kPropIso, Number(exif, "Exif.Photo.ISOSpeedRatings"));
  // -1 stands for a missing tag: no case of the switch matches it, so the property is left out.
  AddCoded(metadata, kPropExposureProgram, SdkExposureProgram(Number(exif, "Exif.Photo.ExposureProgram").value_or(-1)));
  AddCoded(metadata, kPropMeteringMode, SdkMeteringMode(Number(exif, "Exif.Photo.MeteringMode").value_or(-1)));
  // A missing light source counts as 0, which names no source, so the white balance decides.
  AddCoded(metadata, kPropLightSource, SdkLightSource(Number(exif, "Exif.Photo.LightSource").value_or(0),
                                                      Number(exif, "Exif.Photo.WhiteBalance").value_or(-1)));
  // The Exif flash word: bit 0 fired, bit 6 red-eye reduction.
  if (const auto flash = Number(exif, "Exif.Photo.Flash")) {
    // A word of 65 (binary 1000001) gives fired 1 and red-eye reduction 1; 16 gives 0 for both.
    // With the tag present both properties are set, even when they are 0.
    metadata.properties[kPropFlashFired] = Int32Value(int32_t(*flash & 1));
    metadata.properties[kPropRedEyeReduction] = Int32Value(int32_t((*flash >> 6) & 1));
  }
}

}  // namespace

// The two numberings follow different orders (Exif 1 is 3 here, Exif 2 is 0), so each code needs
// its own case.
std::optional<int32_t> SdkExposureProgram(int64_t exifProgram) {
  switch (exifProgram) {
    case 1: return 3;  // manual
    case 2: return 0;  // program AE
    case 3: return 2;  // aperture priority
    case 4: return 1;  // shutter priority
    case 5: return 6;  // creative (depth of field)
    case 6: return 11;  // action: sports
    case 7: return 12;  // portrait
    case 8: return 13;  // landscape
    default: return std::nullopt;
  }
}

// Exif's plain average (1) and multi-spot (4) have no counterpart here and give nothing.
std::optional<int32_t> SdkMeteringMode(int64_t exifMetering) {
  switch (exifMetering) {
    case 3: return 1;  // spot
    case 5: return 3;  // pattern: evaluative
    case 6: return 4;  // partial
    case 2: return 5;  // centre-weighted average
    default: return std::nullopt;
  }
}

// A named source goes before the white balance: 10 with automatic balance gives 2, while 0 with
// automatic balance gives 0 and with a manual one 6.
std::optional<int32_t> SdkLightSource(int64_t exifLightSource, int64_t exifWhiteBalance) {
  switch (exifLightSource) {
    case 1:
    case 9:
    case 18:
    case 20:
    case 21:
    case 22: return 1;  // daylight
    case 10: return 2;  // cloudy
    case 3:
    case 17: return 3;  // tungsten
    case 2:
    case 12:
    case 13:
    case 14:
    case 15: return 4;  // fluorescent
    case 4: return 5;  // flash
    case 11: return 8;  // shade
    case 255: return 6;  // other: custom
    default: break;
  }
  // No light source named: the white balance says automatic or set by hand.
  if (exifWhiteBalance == 0) return 0;
  if (exifWhiteBalance == 1) return 6;
  return std::nullopt;
}

namespace {

// A JPEG's profile is joined from its chunks in their stated order (Exiv2 keeps the file's).
ColourTags ColourTagsOf(Exiv2::Image& image, const QString& path) {
  ColourTags tags;
  // The temporary descriptor lives to the end of its statement, so it is still open while the
  // chunks are read. In the other branch the profile is copied, since Exiv2's buffer goes away
  // with `image`.
  if (image.mimeType() == "image/jpeg")
    tags.iccProfile = JpegIccProfile(picture_file::Open(path).Get()).value_or(QByteArray());
  else if (image.iccProfileDefined())
    tags.iccProfile = QByteArray(reinterpret_cast<const char*>(image.iccProfile()->pData_), image.iccProfile()->size_);
  const Exiv2::ExifData& exif = image.exifData();
  if (const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace")); found != exif.end())
    tags.exifColourSpace = uint16_t(found->toLong());
  // Trimming lets an index padded with white space equal the bare one.
  if (const auto found = exif.findKey(Exiv2::ExifKey("Exif.Iop.InteroperabilityIndex")); found != exif.end())
    tags.interopIndex = QByteArray::fromStdString(found->toString()).trimmed();
  return tags;
}

}  // namespace

CameraMetadata ReadCameraMetadata(const QString& path) {
  CameraMetadata metadata;
  try {
    const auto image = exiv2_file::Open(path);
    if (!image.get()) return metadata;
    // The Exif, XMP and profile accessors have nothing from the file to give until this has run.
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    AddProperties(metadata, exif);
    AddXmpText(metadata, image->xmpData(), kPropMake, "Xmp.tiff.Make");
    AddXmpText(metadata, image->xmpData(), kPropModel, "Xmp.tiff.Model");
    const Exiv2::DataBuf thumbnail = Exiv2::ExifThumbC(exif).copy();
    if (thumbnail.size_ > 0) metadata.exifThumbnail = QByteArray(reinterpret_cast<const char*>(thumbnail.pData_), thumbnail.size_);
    metadata.colourTags = ColourTagsOf(*image, path);
  } catch (const std::exception&) {
    // An exception halfway drops what was already gathered: callers get the full set or an empty
    // one, never a part.
    metadata = {};
  }
  return metadata;
}

}  // namespace camerasdk

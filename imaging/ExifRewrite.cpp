#include "imaging/ExifRewrite.h"

#include "imaging/ExifDateText.h"
#include "imaging/SaveParameters.h"
#include "imaging/ShootingInfoTables.h"
#include "platform/base/RegularFile.h"
#include "platform/gdiplus/PropertyItems.h"
#include "platform/gdiplus/PropertyWriting.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace {

inline constexpr uint32_t kOrientationTag = 274;
inline constexpr uint32_t kSoftwareTag = 305;
inline constexpr uint32_t kDateTakenTag = 36867;
inline constexpr uint32_t kColourSpaceTag = 40961;
inline constexpr uint16_t kUprightOrientation = 1;
inline constexpr uint16_t kSrgbColourSpace = 1, kUncalibratedColourSpace = 0xFFFF;
inline constexpr uint32_t kProgramNameString = 5046;
inline constexpr QSize kThumbnailSourceSize(320, 240);

void AddRange(std::vector<uint32_t>& tags, uint32_t first, uint32_t last) {
  for (uint32_t tag = first; tag <= last; ++tag) tags.push_back(tag);
}

// Tags that describe how the file stores its picture: only the file's own writer knows them.
// The orientation (274) is among them: a saved copy stores its pixels upright, orientation 1.
bool DescribesStoredData(uint32_t tag) {
  static const std::set<uint32_t> kSingles = {262, 273, 274, 284, 288, 289, 338, 339, 530, 40965};
  return kSingles.count(tag) || (tag >= 254 && tag <= 259) || (tag >= 277 && tag <= 279) ||
         (tag >= 322 && tag <= 325) || (tag >= 512 && tag <= 521);
}

// Tags of a compressed picture's Exif (components, compressed bits per pixel, pixel
// dimensions): a TIFF holds none of them.
bool DescribesCompressedData(uint32_t tag) { return tag == 37121 || tag == 37122 || tag == 40962 || tag == 40963; }

// The imaging engine's own items (thumbnail description and the like): no JPEG or TIFF file
// holds them, and a thumbnail is made afresh instead.
bool IsEngineOnlyTag(uint32_t tag) { return tag >= 20481 && tag <= 20755; }

PropertyItem AsciiItem(uint32_t tag, const QString& text) {
  // The terminating zero is part of the value, so a text of three plain letters takes four bytes.
  return {tag, PropertyTagTypeASCII, text.toUtf8().append('\0')};
}

PropertyItem RationalItem(uint32_t tag, uint16_t type, int32_t numerator, int32_t denominator) {
  // Numerator first, then denominator, four little-endian bytes each: 1/125 becomes 01 00 00 00 7D
  // 00 00 00. The caller's type says whether they are read as signed.
  QByteArray value(8, '\0');
  qToLittleEndian<int32_t>(numerator, value.data());
  qToLittleEndian<int32_t>(denominator, value.data() + 4);
  return {tag, type, value};
}

PropertyItem UndefinedItem(uint32_t tag, const QByteArray& bytes) { return {tag, PropertyTagTypeUndefined, bytes}; }

PropertyItem ShortItem(uint32_t tag, uint16_t number) {
  QByteArray value(2, '\0');
  qToLittleEndian<uint16_t>(number, value.data());
  return {tag, PropertyTagTypeShort, value};
}

PropertyItem LongItem(uint32_t tag, uint32_t number) {
  QByteArray value(4, '\0');
  qToLittleEndian<uint32_t>(number, value.data());
  return {tag, PropertyTagTypeLong, value};
}

// The number leading the text ("400", "400 (auto)"), at most 65535; none without digits.
std::optional<uint16_t> LeadingIso(const QString& text) {
  uint64_t number = 0;
  qsizetype digits = 0;
  // Capping at every digit keeps the sum from overflowing however long the text is: "70000"
  // reaches 7000, then 65535, and further digits leave it there. A text that starts with a letter
  // gives none.
  for (; digits < text.size() && text[digits].isDigit(); ++digits)
    number = std::min<uint64_t>(number * 10 + uint64_t(text[digits].digitValue()), std::numeric_limits<uint16_t>::max());
  if (digits == 0) return std::nullopt;
  return uint16_t(number);
}

// What the target is.
struct Target {
  const QString& path;
  bool jpeg;
  bool ownProfile;  // it holds a colour profile, written with its pixels
};

bool BelongsInTarget(uint32_t tag, const Target& target) {
  if (DescribesStoredData(tag) || IsEngineOnlyTag(tag)) return false;
  if (!target.jpeg && DescribesCompressedData(tag)) return false;
  // The profile the copy was saved with describes its pixels (a grey or CMYK source's copy is
  // sRGB); the source's own goes only into a copy without one.
  if (tag == kIccProfileTag && target.ownProfile) return false;
  return tag != kOrientationTag;  // every copy is written upright
}

void CarrySourceItems(const std::map<uint32_t, PropertyItem>& source, const Target& target,
                      std::vector<PropertyItem>& items) {
  const QString programName = ResourceString(kProgramNameString);
  for (uint32_t tag : ExifCarriedTags()) {
    const auto found = source.find(tag);
    if (found == source.end() || !BelongsInTarget(tag, target)) continue;
    items.push_back(tag == kSoftwareTag && !programName.isEmpty() ? AsciiItem(tag, programName) : found->second);
  }
  items.push_back(ShortItem(kOrientationTag, kUprightOrientation));
}

bool Holds(const std::vector<PropertyItem>& items, uint32_t tag) {
  return std::any_of(items.begin(), items.end(), [tag](const PropertyItem& item) { return item.id == tag; });
}

// sRGB for a picture without a colour profile or with the sRGB one, else "uncalibrated".
uint16_t ColourSpaceOf(const QString& path) {
  const auto items = ReadPropertyItems(path);
  const auto profile = items.find(kIccProfileTag);
  if (profile == items.end()) return kSrgbColourSpace;
  return QColorSpace::fromIccProfile(profile->second.value) == QColorSpace(QColorSpace::SRgb) ? kSrgbColourSpace
                                                                                               : kUncalibratedColourSpace;
}

// The items a valid Exif directory holds, where the source gave none.
void AddRequiredExifItems(const Target& target, std::vector<PropertyItem>& items) {
  const std::pair<uint32_t, QByteArray> versions[] = {
      {36864, QByteArrayLiteral("0230")},  // Exif version
      {40960, QByteArrayLiteral("0100")},  // Flashpix version
  };
  for (const auto& [tag, version] : versions)
    if (!Holds(items, tag)) items.push_back(UndefinedItem(tag, version));
  if (!Holds(items, kColourSpaceTag)) items.push_back(ShortItem(kColourSpaceTag, ColourSpaceOf(target.path)));
  // A JPEG's pixels are Y, Cb, Cr.
  if (target.jpeg && !Holds(items, 37121)) items.push_back(UndefinedItem(37121, QByteArray("\1\2\3\0", 4)));
}

void AddShootingItems(const ShootingInfo& info, std::vector<PropertyItem>& items) {
  const std::pair<uint32_t, const QString*> texts[] = {
      {271, &info.make}, {272, &info.model}, {33432, &info.rightsNotice}};
  for (const auto& [tag, text] : texts)
    if (!text->isEmpty()) items.push_back(AsciiItem(tag, *text));
  if (const auto date = ExifDateText(info.dateTaken)) items.push_back(AsciiItem(kDateTakenTag, *date));
  const std::tuple<uint32_t, uint32_t, uint32_t> rationals[] = {{33434, info.exposureTimeNum, info.exposureTimeDen},
                                                              {33437, info.fNumberNum, info.fNumberDen},
                                                              {37386, info.focalLengthNum, info.focalLengthDen}};
  for (const auto& [tag, numerator, denominator] : rationals)
    if (numerator != 0 && denominator != 0) items.push_back(RationalItem(tag, PropertyTagTypeRational, numerator, denominator));
  if (info.exposureBiasKnown == 1)
    items.push_back(RationalItem(37380, PropertyTagTypeSRational, info.exposureBiasNum, info.exposureBiasDen));
  const std::tuple<uint32_t, const ValueTable*, const QString*> coded[] = {
      {37383, &kExifMeteringModeTable, &info.meteringModeText},
      {34850, &kExifExposureProgramTable, &info.exposureProgramText},
      {37384, &kExifLightSourceTable, &info.lightSourceText},
      {37385, &kExifFlashTable, &info.flashText}};
  for (const auto& [tag, table, text] : coded)
    if (const auto value = ReverseLookup(*table, *text)) items.push_back(ShortItem(tag, uint16_t(*value)));
  if (info.isoKnown == 1)
    if (const auto iso = LeadingIso(info.isoText)) items.push_back(ShortItem(34855, *iso));
}

}  // namespace

const std::vector<uint32_t>& ExifCarriedTags() {
  // Built on first use and then shared; the language makes that initialisation run once even if
  // several threads arrive together.
  static const std::vector<uint32_t> tags = [] {
    std::vector<uint32_t> list;
    const std::pair<uint32_t, uint32_t> ranges[] = {
        {254, 259},     {262, 266},     {269, 274},     {277, 293},     {296, 297},     {301, 301},
        {305, 306},     {315, 325},     {332, 334},     {336, 342},     {512, 515},     {517, 521},
        {529, 532},     {34675, 34675}, {769, 771},     {800, 800},     {33432, 33432}, {20481, 20507},
        {20512, 20539}, {20624, 20625}, {20736, 20737}, {20752, 20755}, {33434, 33434}, {33437, 33437},
        {34850, 34850}, {34852, 34852}, {34855, 34856}, {36864, 36864}, {36867, 36868}, {37121, 37122},
        {37377, 37386}, {37500, 37500}, {37510, 37510}, {37520, 37522}, {40960, 40965}, {41483, 41484},
        {41486, 41488}, {41492, 41493}, {41495, 41495}, {41728, 41730}, {0, 26}};
    // Both ends are included, so {277, 293} gives 17 tags. The list is wider than what gets
    // copied, as the carrying step still filters it.
    for (const auto& [first, last] : ranges) AddRange(list, first, last);
    return list;
  }();
  return tags;
}

BOOL RewriteExif(int32_t format, const QString& exifSource, const QString& target, const ShootingInfo& info,
                 QString* reason) {
  const Target written{target, format == kSaveFormatJpeg, ReadPropertyItems(target).count(kIccProfileTag) > 0};
  QFile file;
  regular_file::OpenInto(file, regular_file::Open(target));
  QImageReader reader(&file);
  const QSize size = reader.size();
  if (!size.isValid()) {
    if (reason) *reason = reader.errorString();
    return FALSE;
  }
  const FileMetadata source = ReadFileMetadata(exifSource);
  PropertyChanges changes;
  CarrySourceItems(source.items, written, changes.items);
  AddShootingItems(info, changes.items);
  if (written.jpeg) {
    changes.items.push_back(LongItem(40962, uint32_t(size.width())));
    changes.items.push_back(LongItem(40963, uint32_t(size.height())));
  }
  AddRequiredExifItems(written, changes.items);
  changes.dropThumbnail = true;
  if (!source.exifThumbnail.isEmpty()) {
    // The thumbnail shows the picture as written (turned, corrected), not the source's.
    reader.setScaledSize(size.scaled(kThumbnailSourceSize, Qt::KeepAspectRatioByExpanding).boundedTo(size));
    reader.setAutoTransform(false);
    changes.thumbnailSource = reader.read();
    if (changes.thumbnailSource.isNull()) {
      if (reason) *reason = reader.errorString();
      return FALSE;
    }
  }
  return ChangePropertyItems(target, changes, reason) == Ok ? TRUE : FALSE;
}

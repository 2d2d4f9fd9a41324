/*
 * Reads numbers and text out of the raw bytes of a picture's property items. Numbers are taken as
 * little-endian, and a missing item, or one too short for the number, gives nullopt instead of a
 * read past its end.
 */
#include "imaging/PropertyValues.h"

#include <QStringDecoder>
#include <QtEndian>

std::optional<uint16_t> FirstShort(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  if (!item || item->Length() < 2) return std::nullopt;
  return qFromLittleEndian<uint16_t>(reinterpret_cast<const uchar*>(item->value.constData()));
}

// Reading at the declared width keeps large values whole: a LONG of 70000 comes back as 70000,
// where FirstShort would give its low word, 4464.
std::optional<uint32_t> FirstNumber(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  if (!item) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(item->value.constData());
  switch (item->type) {
    case PropertyTagTypeByte:
      if (item->Length() >= 1) return bytes[0];
      break;
    case PropertyTagTypeShort:
      if (item->Length() >= 2) return qFromLittleEndian<uint16_t>(bytes);
      break;
    case PropertyTagTypeLong:
      if (item->Length() >= 4) return qFromLittleEndian<uint32_t>(bytes);
      break;
    default: break;
  }
  return std::nullopt;
}

template <typename Number>
static std::optional<std::pair<Number, Number>> FirstPair(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  // The item's type is not checked, just its 8 bytes. A denominator of 0 is passed on, so callers
  // must test it before dividing.
  if (!item || item->Length() < 8) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(item->value.constData());
  return std::make_pair(qFromLittleEndian<Number>(bytes), qFromLittleEndian<Number>(bytes + 4));
}

std::optional<std::pair<uint32_t, uint32_t>> FirstRational(const GpBitmap& bitmap, uint32_t tag) {
  return FirstPair<uint32_t>(bitmap, tag);
}

std::optional<std::pair<int32_t, int32_t>> FirstSignedRational(const GpBitmap& bitmap, uint32_t tag) {
  return FirstPair<int32_t>(bitmap, tag);
}

std::optional<QString> AsciiText(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  if (!item) return std::nullopt;
  QByteArray bytes = item->value;
  // The text ends at the first NUL; bytes after it are padding.
  const qsizetype end = bytes.indexOf('\0');
  if (end >= 0) bytes.truncate(end);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  // Latin-1 has a character for each byte value, so this fallback cannot fail: a lone byte E9 is
  // invalid UTF-8 but reads as é.
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text.left(259);
}

int OrientationOf(const GpBitmap& bitmap) { return FirstShort(bitmap, 274).value_or(0); }

/*
 * Decodes numbers and text from the raw bytes of a picture's property items. Each optional reader
 * returns nothing for a missing tag, and the number readers also check the length first, so a
 * short value is never read past its end. Numbers are taken as little-endian on any host.
 */
#include "imaging/PropertyValues.h"

#include <QStringDecoder>
#include <QtEndian>

std::optional<uint16_t> FirstShort(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  if (!item || item->Length() < 2) return std::nullopt;
  return qFromLittleEndian<uint16_t>(reinterpret_cast<const uchar*>(item->value.constData()));
}

std::optional<std::pair<int32_t, int32_t>> FirstRational(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  if (!item || item->Length() < 8) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(item->value.constData());
  return std::make_pair(qFromLittleEndian<int32_t>(bytes), qFromLittleEndian<int32_t>(bytes + 4));
}

std::optional<QString> AsciiText(const GpBitmap& bitmap, uint32_t tag) {
  const auto item = bitmap.GetPropertyItem(tag);
  if (!item) return std::nullopt;
  QByteArray bytes = item->value;
  // The text ends at the first NUL, so a terminator and any bytes after it are dropped.
  const qsizetype end = bytes.indexOf('\0');
  if (end >= 0) bytes.truncate(end);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  // Latin-1 gives every byte a character, so this fallback cannot fail.
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text.left(259);
}

int OrientationOf(const GpBitmap& bitmap) { return FirstShort(bitmap, 274).value_or(0); }

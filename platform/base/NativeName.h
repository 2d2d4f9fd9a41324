#pragma once

// File names as the file system holds them: any bytes but NUL and '/'. Old cards and shares
// written under Latin-1 carry names that are no valid UTF-8 ("bad\xff\xfe.jpg"), and Qt's own
// conversion (QFile::decodeName) turns each such byte into U+FFFD: the text no longer names the
// file, and encoding it back may name another one. QDir and QFileInfo leave such entries out.
//
// The program therefore keeps paths as QString in a lossless form: valid UTF-8 decodes as
// usual, and every byte that is not part of a valid sequence is held as one lone low surrogate
// U+DC80 + (byte - 0x80), the mapping Python's file system functions use. UTF-8 never yields a
// lone surrogate, so the two kinds of text cannot be confused and the way back is exact. Every
// path handed to the file system goes through NativeName(); Qt's path-taking classes are given
// a descriptor opened from it, never such a path. Texts for people go through DisplayName().

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace native_name_detail {

inline constexpr char16_t kFirstEscape = 0xDC80;
inline constexpr char16_t kLastEscape = 0xDCFF;

// The length of the valid UTF-8 sequence at `at` (RFC 3629: no overlong forms, no surrogates,
// nothing past U+10FFFF); 0 when the byte there starts none.
inline int ValidSequenceLength(const QByteArray& bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) { return i < bytes.size() ? uint8_t(bytes[i]) : uint8_t(0); };
  const auto continuation = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
  const uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(at + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const uint8_t second = byte(at + 1);
    const bool inRange = lead == 0xE0 ? second >= 0xA0 : lead == 0xED ? second < 0xA0 : true;
    return inRange && continuation(at + 1) && continuation(at + 2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const uint8_t second = byte(at + 1);
    const bool inRange = lead == 0xF0 ? second >= 0x90 : lead == 0xF4 ? second < 0x90 : true;
    return inRange && continuation(at + 1) && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
  }
  return 0;
}

inline bool IsEscape(char16_t unit) { return unit >= kFirstEscape && unit <= kLastEscape; }

}  // namespace native_name_detail

// The path (or name) the file system's bytes stand for, losslessly.
inline QString NameFromNative(const QByteArray& bytes) {
  using namespace native_name_detail;
  if (QByteArrayView(bytes).isValidUtf8()) return QString::fromUtf8(bytes);
  QString text;
  text.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    const int length = ValidSequenceLength(bytes, at);
    if (length == 0) {
      text += QChar(char16_t(kFirstEscape + (uint8_t(bytes[at]) - 0x80)));
      ++at;
    } else {
      text += QString::fromUtf8(bytes.constData() + at, length);
      at += length;
    }
  }
  return text;
}

inline QString NameFromNative(const char* bytes) { return NameFromNative(QByteArray(bytes)); }

// Whether the text holds bytes that are no valid UTF-8 (see above).
inline bool HasUndecodableBytes(const QString& text) {
  using namespace native_name_detail;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (IsEscape(unit) && (i == 0 || !text[i - 1].isHighSurrogate())) return true;
  }
  return false;
}

// The file system's bytes for a path from NameFromNative() or from any ordinary text. A
// surrogate that stands alone outside the escape range has no bytes and becomes U+FFFD.
inline QByteArray NativeName(const QString& path) {
  using namespace native_name_detail;
  if (!HasUndecodableBytes(path)) return path.toUtf8();
  QByteArray bytes;
  bytes.reserve(path.size() * 3);
  qsizetype runStart = 0;
  const auto flushRun = [&](qsizetype end) { bytes += QStringView(path).mid(runStart, end - runStart).toUtf8(); };
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i].unicode();
    if (IsEscape(unit) && (i == 0 || !path[i - 1].isHighSurrogate())) {
      flushRun(i);
      bytes += char(0x80 + (unit - kFirstEscape));
      runStart = i + 1;
    }
  }
  flushRun(path.size());
  return bytes;
}

// The text shown for a name or path: each undecodable byte as U+FFFD, as file managers show it.
inline QString DisplayName(const QString& text) {
  using namespace native_name_detail;
  if (!HasUndecodableBytes(text)) return text;
  QString shown = text;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (IsEscape(shown[i].unicode()) && (i == 0 || !text[i - 1].isHighSurrogate())) shown[i] = QChar::ReplacementCharacter;
  }
  return shown;
}

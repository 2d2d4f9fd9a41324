/*
 * Reads and writes single settings of a profile file. The path-taking functions load the file anew
 * on each call and pass the document to the readers that take one, so a caller with many keys
 * should load once.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/profile/ProfileDocument.h"

#include <cstdint>

QString GetProfileString(const ProfileDocument& document, const QString& section, const QString& key,
                         const QString& fallback, int capacity) {
  QString value;
  if (!document.Find(section, key, value)) value = fallback;
  // Capacity counts a terminating zero as the classic call does: 260 leaves 259 characters.
  return capacity > 0 ? value.left(capacity - 1) : QString();
}

int GetProfileInt(const ProfileDocument& document, const QString& section, const QString& key, int fallback) {
  // The empty fallback makes a missing key and an empty value look alike, and both give the
  // caller's number.
  const QString text = GetProfileString(document, section, key, QString(), kProfileBufferCapacity);
  return text.isEmpty() ? fallback : ParseProfileInt(text);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& fallback,
                                int capacity, const QString& path) {
  return GetProfileString(ProfileDocument::Load(path), section, key, fallback, capacity);
}

int ParseProfileInt(const QString& text) {
  qsizetype pos = 0;
  while (pos < text.size() && text[pos].isSpace()) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  // Unsigned, so that overflow wraps with defined results: 4294967295 comes back as -1, and
  // "-12abc" as -12.
  uint32_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    value = value * 10u + static_cast<uint32_t>(text[pos].unicode() - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int fallback, const QString& path) {
  return GetProfileInt(ProfileDocument::Load(path), section, key, fallback);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path) {
  ProfileDocument document = ProfileDocument::Load(path);
  return document.Set(section, key, value) && document.Save(path);
}

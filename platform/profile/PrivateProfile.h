#pragma once

#include <QString>

class ProfileDocument;

// The private-profile functions over ProfileDocument.

// The value of `key` in `section` of the file, at most capacity - 1 characters; `fallback` when
// the file, the section or the key is missing.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& fallback,
                                int capacity, const QString& path);

// The leading decimal number of the value (blanks, then an optional sign, then digits; 32-bit
// wrap-around), 0 for a value that does not start with one, `fallback` when the key is missing
// or empty.
int GetPrivateProfileInt(const QString& section, const QString& key, int fallback, const QString& path);

// Sets one key and rewrites the file atomically; false, with the file untouched, for a value
// no line can hold (see ProfileDocument::Set).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path);

// The same two readers over a document already loaded, for callers that read many keys.
QString GetProfileString(const ProfileDocument& document, const QString& section, const QString& key,
                         const QString& fallback, int capacity);
int GetProfileInt(const ProfileDocument& document, const QString& section, const QString& key, int fallback);

// The number rule of GetPrivateProfileInt on a text.
int ParseProfileInt(const QString& text);

inline constexpr int kProfileBufferCapacity = 260;

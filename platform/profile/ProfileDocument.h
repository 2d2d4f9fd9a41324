#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An INI file in memory with the private-profile rules: sections and keys match without regard
// to case, the first match wins, duplicates and unknown lines are kept as they are. Saving
// replaces the file atomically (a temporary file in the same folder, on disk, renamed over it),
// so a crash or a full disk leaves either the old file or the new one, never a missing or
// half-written one; a failed save is logged (category "pictavo.profile") and answers false.
class ProfileDocument {
 public:
  // The document of the file; nothing when the file is missing, unreadable, not a regular file
  // or absurdly large. Bytes that are not UTF-8 read as replacement characters.
  static std::optional<ProfileDocument> Read(const QString& path);
  // The same, with an empty document for a file that cannot be read.
  static ProfileDocument Load(const QString& path);

  // The value of the first `key` in the first `section`; false when there is none. Surrounding
  // blanks and one pair of matching quotes are removed, and the value ends at a NUL.
  bool Find(const QString& section, const QString& key, QString& value) const;

  // Sets the first matching key, or appends the key to the first matching section, or appends
  // a new section at the end. The value is written so that Find gives it back as it is: quoted
  // when it has blanks at either end or quotes at both. False, and nothing set, for a value no
  // line can hold (a line break or a NUL in it).
  bool Set(const QString& section, const QString& key, const QString& value);
  // Whether a line can hold the value (no line break, no NUL), so that Set takes it.
  static bool CanHold(const QString& value);

  bool Save(const QString& path) const;
  QByteArray Serialise() const;

 private:
  struct Entry {
    QString key;    // empty for a line that is not "key=value" (kept verbatim in `raw`)
    QString value;
    QString raw;
  };
  struct Section {
    QString name;  // empty for lines before the first section header
    std::vector<Entry> entries;
  };

  const Section* FindSection(const QString& name) const;
  Section* FindSection(const QString& name);
  static QString CleanValue(const QString& value);
  static std::optional<QString> StoredForm(const QString& value);

  std::vector<Section> sections_;
};

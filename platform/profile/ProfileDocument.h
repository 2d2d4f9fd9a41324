#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An INI file in memory with the private-profile rules: sections and keys match without regard
// to case, the first match wins, duplicates and unknown lines are kept as they are. Saving
// replaces the file atomically (a temporary file in the same folder renamed over it), so a
// crash leaves either the old file or the new one, never a missing or half-written one.
class ProfileDocument {
 public:
  // An empty document when the file is missing or unreadable. Bytes that are not UTF-8 read as
  // replacement characters.
  static ProfileDocument Load(const QString& path);

  // The value of the first `key` in the first `section`; false when there is none. Surrounding
  // blanks and one pair of matching quotes are removed, and the value ends at a NUL.
  bool Find(const QString& section, const QString& key, QString& value) const;

  // Sets the first matching key, or appends the key to the first matching section, or appends
  // a new section at the end.
  void Set(const QString& section, const QString& key, const QString& value);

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

  std::vector<Section> sections_;
};

/*
 * Parses INI text into sections of entries, answers lookups and edits on them, and writes the text
 * back. An entry read from a file keeps its raw line, which Serialise repeats verbatim; Set clears
 * that line, so only changed or added entries are rebuilt from key and value. StoredForm, used by
 * Set, adds the quotes that CleanValue, used by Find, takes off again.
 */
#include "platform/profile/ProfileDocument.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
#include "platform/shell/FileSystem.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcProfile, "pictavo.profile", QtWarningMsg)

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsQuote(QChar c) { return c == '"' || c == '\''; }

// Expects a line already trimmed. The name ends at the first closing bracket and the rest of the
// line is ignored, so "[ View ] x" gives "View".
bool IsSectionHeader(const QString& line, QString& name) {
  if (!line.startsWith('[')) return false;
  const qsizetype close = line.indexOf(']');
  if (close < 0) return false;
  name = line.mid(1, close - 1).trimmed();
  return true;
}

}  // namespace

std::optional<ProfileDocument> ProfileDocument::Read(const QString& path) {
  const std::optional<QByteArray> content = ReadSmallFile(path, kConfigFileLimit);
  if (!content) return std::nullopt;
  ProfileDocument document;
  // It also ensures that sections_.back() exists when the first line is stored.
  document.sections_.push_back({});  // lines before the first header
  const QString text = NameFromNative(*content);
  for (QString line : text.split('\n')) {
    // Every carriage return that ends a line goes: one kept would come back as the line's end.
    while (line.endsWith('\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    QString sectionName;
    if (IsSectionHeader(trimmed, sectionName)) {
      document.sections_.push_back({sectionName, {}});
      continue;
    }
    const qsizetype equals = trimmed.indexOf('=');
    Entry entry;
    entry.raw = line;
    // Only the first equals sign splits, so "a = b=c" gives key "a" and value " b=c". Comments and
    // lines starting with "=" keep an empty key, which lookups skip.
    if (equals > 0 && !trimmed.startsWith(';')) {
      entry.key = trimmed.left(equals).trimmed();
      entry.value = trimmed.mid(equals + 1);
    }
    // An empty line cannot be stored, since an empty raw makes Serialise build a line from the key
    // and value, here a bare "=".
    if (!trimmed.isEmpty()) document.sections_.back().entries.push_back(entry);
  }
  return document;
}

ProfileDocument ProfileDocument::Load(const QString& path) { return Read(path).value_or(ProfileDocument()); }

const ProfileDocument::Section* ProfileDocument::FindSection(const QString& name) const {
  for (const Section& section : sections_) {
    // The nameless section holds the lines before the first header and must not answer to an empty
    // name.
    if (!section.name.isEmpty() && SameName(section.name, name)) return &section;
  }
  return nullptr;
}

ProfileDocument::Section* ProfileDocument::FindSection(const QString& name) {
  return const_cast<Section*>(static_cast<const ProfileDocument*>(this)->FindSection(name));
}

QString ProfileDocument::CleanValue(const QString& value) {
  QString clean = value;
  const qsizetype nul = clean.indexOf(QChar(0));
  if (nul >= 0) clean.truncate(nul);
  clean = clean.trimmed();
  // Two characters are required so that a lone quote does not count as both ends.
  if (clean.size() >= 2 && IsQuote(clean.front()) && clean.back() == clean.front())
    clean = clean.mid(1, clean.size() - 2);
  return clean;
}

bool ProfileDocument::CanHold(const QString& value) {
  return !value.contains('\n') && !value.contains('\r') && !value.contains(QChar(0));
}

std::optional<QString> ProfileDocument::StoredForm(const QString& value) {
  if (!CanHold(value)) return std::nullopt;
  // Both cases would lose characters in CleanValue. A value that is itself "a" with its quotes is
  // stored as ""a"", and reading removes just the outer pair.
  const bool edgeBlanks = value.trimmed() != value;
  const bool quotedAlready = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  return edgeBlanks || quotedAlready ? '"' + value + '"' : value;
}

bool ProfileDocument::Find(const QString& section, const QString& key, QString& value) const {
  const Section* found = FindSection(section.trimmed());
  if (!found) return false;
  for (const Entry& entry : found->entries) {
    if (!entry.key.isEmpty() && SameName(entry.key, key.trimmed())) {
      value = CleanValue(entry.value);
      return true;
    }
  }
  return false;
}

bool ProfileDocument::Set(const QString& section, const QString& key, const QString& value) {
  // Checked before the section lookup, so a refused value does not leave a new empty section
  // behind.
  const std::optional<QString> stored = StoredForm(value);
  if (!stored) return false;
  Section* found = FindSection(section);
  if (!found) {
    sections_.push_back({section, {}});
    found = &sections_.back();
  }
  for (Entry& entry : found->entries) {
    if (!entry.key.isEmpty() && SameName(entry.key, key)) {
      entry.value = *stored;
      // Without this, Serialise would write the old line again. The rebuilt line keeps the key's
      // spelling from the file.
      entry.raw.clear();
      return true;
    }
  }
  found->entries.push_back({key, *stored, {}});
  return true;
}

QByteArray ProfileDocument::Serialise() const {
  QString text;
  for (const Section& section : sections_) {
    if (!section.name.isEmpty()) text += '[' + section.name + "]\n";
    for (const Entry& entry : section.entries)
      text += (entry.raw.isEmpty() ? entry.key + '=' + entry.value : entry.raw) + '\n';
  }
  return NativeName(text);
}

bool ProfileDocument::Save(const QString& path) const {
  const int error = file_renaming::ReplaceFileWith(path, Serialise());
  if (error) qCWarning(lcProfile) << "could not write" << path << ":" << file_renaming::Reason(error);
  return error == 0;
}

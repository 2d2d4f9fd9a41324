#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// What was removed from the work list, so it can be put back: each removal is a group of item
// records, groups are separated by a marker, and only the newest groups are kept.
inline const QString kHistoryBorder = QStringLiteral("BORDER");
inline constexpr int kHistoryGroupLimit = 10;

struct HistoryRecord {
  QString path;
  int32_t quarterTurns = 0;
  int32_t appliedEdits = 0;
  int32_t pendingEdits = 0;
};

// "path|quarterTurns|appliedEdits|pendingEdits".
QString FormatHistoryRecord(const HistoryRecord& record);
// The three numbers are the last three fields, so a path holding "|" comes back whole;
// pendingEdits is the record's last character.
HistoryRecord ReadHistoryRecord(const QString& entry);

class RemovalHistory {
 public:
  // 0 when empty, else 1 + the number of markers.
  int GroupCount() const;
  // Appends a record or the marker; when more than the limit of groups are held, the oldest
  // group goes first, with its marker.
  void Push(const QString& entry);
  // The newest entry, removed; "" when empty.
  QString Pop();
  void Clear() {
    entries_.clear();
    markers_ = 0;
  }
  const QStringList& Entries() const { return entries_; }

 private:
  void DropOldestGroup();

  QStringList entries_;
  int markers_ = 0;  // counted as they come and go: a removal of thousands pushes as many records
};

#include "catalogue/RemovalHistory.h"

QString FormatHistoryRecord(const HistoryRecord& record) {
  return QStringLiteral("%1|%2|%3|%4")
      .arg(record.path)
      .arg(record.quarterTurns)
      .arg(record.appliedEdits)
      .arg(record.pendingEdits);
}

HistoryRecord ReadHistoryRecord(const QString& entry) {
  HistoryRecord record;
  const qsizetype lastSeparator = entry.lastIndexOf('|');
  const qsizetype middleSeparator = lastSeparator > 0 ? entry.lastIndexOf('|', lastSeparator - 1) : -1;
  const qsizetype firstSeparator = middleSeparator > 0 ? entry.lastIndexOf('|', middleSeparator - 1) : -1;
  if (firstSeparator < 0) {
    record.path = entry;
    return record;
  }
  record.path = entry.left(firstSeparator);
  record.quarterTurns = entry.mid(firstSeparator + 1, middleSeparator - firstSeparator - 1).toInt();
  record.appliedEdits = entry.mid(middleSeparator + 1, lastSeparator - middleSeparator - 1).toInt();
  record.pendingEdits = entry.right(1).toInt();
  return record;
}

int RemovalHistory::GroupCount() const {
  return entries_.isEmpty() ? 0 : 1 + static_cast<int>(entries_.count(kHistoryBorder));
}

void RemovalHistory::Push(const QString& entry) {
  if (GroupCount() > kHistoryGroupLimit) DropOldestGroup();
  entries_.append(entry);
}

QString RemovalHistory::Pop() { return entries_.isEmpty() ? QString() : entries_.takeLast(); }

void RemovalHistory::DropOldestGroup() {
  while (!entries_.isEmpty()) {
    if (entries_.takeFirst() == kHistoryBorder) return;
  }
}

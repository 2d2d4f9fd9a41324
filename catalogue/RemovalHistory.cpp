/*
 * Turns item records into text and back and stacks them in one flat list. Push and Pop work at its
 * end, while whole groups leave from its front. The marker count follows each marker in or out, so
 * counting groups needs no scan.
 */
#include "catalogue/RemovalHistory.h"

QString FormatHistoryRecord(const HistoryRecord& record) {
  // One substitution for all four fields: chained arg() calls would take a "%2" inside the path
  // (as in a downloaded "a%2Cb.jpg") for a place of the next number.
  return QStringLiteral("%1|%2|%3|%4")
      .arg(record.path, QString::number(record.quarterTurns), QString::number(record.appliedEdits),
           QString::number(record.pendingEdits));
}

HistoryRecord ReadHistoryRecord(const QString& entry) {
  HistoryRecord record;
  // Searching from the end, "a|b.jpg|1|2|0" gives path "a|b.jpg" and 1, 2, 0. The guards keep -1
  // from reaching lastIndexOf as a start, which would mean the last character.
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

int RemovalHistory::GroupCount() const { return entries_.isEmpty() ? 0 : 1 + markers_; }

void RemovalHistory::Push(const QString& entry) {
  // Checked before appending: with ten markers held the count is 11, so the next push drops one
  // group.
  if (GroupCount() > kHistoryGroupLimit) DropOldestGroup();
  entries_.append(entry);
  if (entry == kHistoryBorder) ++markers_;
}

QString RemovalHistory::Pop() {
  if (entries_.isEmpty()) return QString();
  QString entry = entries_.takeLast();
  if (entry == kHistoryBorder) --markers_;
  return entry;
}

void RemovalHistory::DropOldestGroup() {
  while (!entries_.isEmpty()) {
    if (entries_.takeFirst() == kHistoryBorder) {
      --markers_;
      return;
    }
  }
}

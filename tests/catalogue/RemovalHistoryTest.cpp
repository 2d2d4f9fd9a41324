#include "catalogue/RemovalHistory.h"

#include <gtest/gtest.h>

namespace {

QString Record(int number) { return FormatHistoryRecord({QStringLiteral("/p/%1.jpg").arg(number), 1, 2, 0}); }

TEST(RemovalHistory, GroupsAreRunsOfRecordsBetweenMarkers) {
  RemovalHistory history;
  EXPECT_EQ(history.GroupCount(), 0);
  EXPECT_EQ(history.Pop(), "");
  history.Push(Record(1));
  history.Push(Record(2));
  EXPECT_EQ(history.GroupCount(), 1);
  history.Push(kHistoryBorder);
  history.Push(Record(3));
  EXPECT_EQ(history.GroupCount(), 2);
  EXPECT_EQ(history.Pop(), "/p/3.jpg|1|2|0");
  EXPECT_EQ(history.Pop(), "BORDER");
  EXPECT_EQ(history.GroupCount(), 1);
  history.Clear();
  EXPECT_EQ(history.GroupCount(), 0);
}

TEST(RemovalHistory, TheEleventhGroupPushesTheOldestOut) {
  RemovalHistory history;
  // Eleven removals of two items each, as the work list's remove command pushes them.
  for (int group = 0; group < 11; ++group) {
    if (history.GroupCount() > 0) history.Push(kHistoryBorder);
    history.Push(Record(group * 2));
    history.Push(Record(group * 2 + 1));
  }
  EXPECT_EQ(history.GroupCount(), 10);
  EXPECT_EQ(history.Entries().first(), Record(2));

  // With 11 groups held (a marker was just pushed), the next record drops the oldest group.
  history.Push(kHistoryBorder);
  EXPECT_EQ(history.GroupCount(), 11);
  history.Push(Record(22));
  EXPECT_EQ(history.GroupCount(), 10);
  EXPECT_EQ(history.Entries().first(), Record(4));
  EXPECT_EQ(history.Entries().last(), Record(22));
}

TEST(RemovalHistory, RecordsReadBackIntoPathTurnsAndEdits) {
  struct Case {
    QString entry;
    QString path;
    int32_t quarterTurns, appliedEdits, pendingEdits;
  };
  const Case cases[] = {
      {"/photos/a.jpg|3|2|1", "/photos/a.jpg", 3, 2, 1},
      {"/photos/b.kd2|0|0|0", "/photos/b.kd2", 0, 0, 0},
      // A Linux file name may hold "|": the numbers are the last three fields.
      {"/photos/x|y.jpg|1|3|2", "/photos/x|y.jpg", 1, 3, 2},
      // Percent signs of downloaded names are text, not places for the numbers.
      {"/photos/a%2Cb%3A%1.jpg|2|1|0", "/photos/a%2Cb%3A%1.jpg", 2, 1, 0},
  };
  for (const Case& c : cases) {
    const HistoryRecord record = ReadHistoryRecord(c.entry);
    EXPECT_EQ(record.path, c.path);
    EXPECT_EQ(record.quarterTurns, c.quarterTurns);
    EXPECT_EQ(record.appliedEdits, c.appliedEdits);
    EXPECT_EQ(record.pendingEdits, c.pendingEdits);
    EXPECT_EQ(FormatHistoryRecord(record), c.entry);
  }
}

}  // namespace

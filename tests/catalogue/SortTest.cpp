/*
 * Checks the order that filling or sorting a list gives its visible items: by name, extension,
 * size or date, with ties left in place. Most tests choose a sort mode in the shared settings,
 * fill a document with real files and read the chain back. The last one builds bare chains from
 * random files and compares the catalogue's sort with the step-by-step LiteralBubbleSort, which
 * defines where hidden items end up.
 */
#include "catalogue/KestoDoc.h"
#include "catalogue/SortOrder.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/catalogue/LiteralBubbleSort.h"

#include <QDateTime>
#include <QFile>

#include <clocale>
#include <random>

namespace {

using SortTest = CatalogueTest;

// The key comes from the upper-cased text: A.JPG, AA.JPG and A_1.JPG differ at their second
// character. By extension, JPE < JPEG < JPG < TIF, and y.JPG stays before v.jpg because their keys
// are equal. Mode 7 is no known order and leaves the list as given.
TEST_F(SortTest, EachOrderComparesItsKeyAndEqualKeysKeepTheirPlaces) {
  struct Case {
    int sortMode;
    QStringList before;
    QStringList after;
  };
  // Upper-cased names compare code by code: "." (0x2E) < letters < "_" (0x5F).
  const Case cases[] = {
      {kSortByName, {"C.jpg", "b.jpg"}, {"b.jpg", "C.jpg"}},
      {kSortByName, {"a_1.jpg", "aa.jpg", "a.jpg"}, {"a.jpg", "aa.jpg", "a_1.jpg"}},
      {kSortByExtension, {"z.tif", "y.JPG", "x.JPE", "w.jpeg", "v.jpg"}, {"x.JPE", "w.jpeg", "y.JPG", "v.jpg", "z.tif"}},
      {7, {"c.jpg", "a.jpg", "b.jpg"}, {"c.jpg", "a.jpg", "b.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.join(' ').toStdString());
    settings_.sortOrder = c.sortMode;
    // The fill itself sorts, so the mode must be set beforehand.
    CKestoDoc doc(Context());
    doc.FillFolderList(MakeFiles(c.before));
    EXPECT_EQ(Names(doc.m_images.FolderList()), c.after);
    EXPECT_EQ(doc.m_images.FolderList().Cursor(), doc.m_images.FolderList().Head());
  }
}

TEST_F(SortTest, SizesCompareInWholeKiB) {
  settings_.sortOrder = kSortBySize;
  CKestoDoc doc(Context());
  // 1,500 and 1,100 bytes are both 1 KiB: the larger stays first.
  doc.FillFolderList({MakeFile("big.jpg", 2048), MakeFile("a.jpg", 1500), MakeFile("b.jpg", 1100),
                      MakeFile("small.jpg", 1000)});
  // 1,000 bytes round down to 0 KiB, which puts small.jpg ahead of the two 1 KiB files.
  EXPECT_EQ(Names(doc.m_images.FolderList()), QStringList({"small.jpg", "a.jpg", "b.jpg", "big.jpg"}));
}

TEST_F(SortTest, DatesCompareByLastWriteTime) {
  settings_.sortOrder = kSortByDate;
  const QStringList paths = MakeFiles({"new.jpg", "old.jpg", "mid.jpg"});
  const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000);
  for (int index = 0; index < 3; ++index) {
    QFile file(paths[index]);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The offsets pair with the paths by index: new is 30 days after the base, old 1 and mid 10.
    // The stamps must be in place before the fill reads and sorts the files.
    file.setFileTime(base.addDays(QList<int>{30, 1, 10}[index]), QFileDevice::FileModificationTime);
  }
  CKestoDoc doc(Context());
  doc.FillFolderList(paths);
  EXPECT_EQ(Names(doc.m_images.FolderList()), QStringList({"old.jpg", "mid.jpg", "new.jpg"}));
}

TEST_F(SortTest, UpperCasingFollowsTheProcessLocale) {
  // Copied into a string because a later setlocale call may overwrite the text returned here. The
  // locale belongs to the whole process, so it is put back at the end.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  EXPECT_EQ(UpperCasedForSort(QString::fromUtf8("é_a.jpg")), QString::fromUtf8("é_A.JPG"));
  ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  EXPECT_EQ(UpperCasedForSort(QString::fromUtf8("é_a.jpg")), QString::fromUtf8("É_A.JPG"));
  // One character for one: no expansion of ß.
  EXPECT_EQ(UpperCasedForSort(QString::fromUtf8("ß")), QString::fromUtf8("ß"));
  std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(SortTest, FewerThanTwoVisibleItemsLeaveTheListAndItsCursorAsTheyWere) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"b.txt", "z.jpg", "a.txt"}));
  CThumbChain& chain = doc.m_images.FolderList();
  // Called for its side effect: it moves the cursor to z.jpg, the one visible item. A sort of two
  // or more would have reset the cursor to the head.
  chain.LastVisible();
  doc.SortCurrentList();
  EXPECT_EQ(Names(chain), QStringList({"b.txt", "z.jpg", "a.txt"}));
  EXPECT_EQ(chain.Cursor()->fileName, "z.jpg");
}

TEST_F(SortTest, OnlyTheCurrentListIsSorted) {
  CKestoDoc doc(Context());
  const QStringList paths = MakeFiles({"b.jpg", "a.jpg"});
  for (const QString& path : paths) {
    // Adding single images does not sort, so both lists start as b, a and the untouched one can be
    // told from the sorted one.
    doc.m_images.AddFolderImage(path);
    doc.m_images.AddWorkImage(path, 0, 0, 0);
  }
  viewMode_ = kWorkListMode;
  doc.SortCurrentList();
  EXPECT_EQ(Names(doc.m_images.WorkList()), QStringList({"a.jpg", "b.jpg"}));
  EXPECT_EQ(Names(doc.m_images.FolderList()), QStringList({"b.jpg", "a.jpg"}));
}

// Paths rather than names, since the random test below repeats file names and only the path tells
// such items apart.
QStringList Paths(const CThumbChain& chain) {
  QStringList paths;
  for (const CThumbItem* item = chain.Head(); item; item = item->next) paths << item->path;
  return paths;
}

// The sort must leave every chain, hidden items included, exactly as the bubble sort does.
TEST_F(SortTest, AgreesWithTheBubbleSortItemForItemWithHiddenItemsAndTies) {
  const QStringList extensions = {".jpg", ".kd2", ".txt", ".tif", ".KDR"};
  // The fixed seed makes every run produce the same sequence, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    // Counts run from 0 to 11, which takes in empty and single-item lists; the modes run from 0 to
    // 4.
    const int count = static_cast<int>(random() % 12);
    const int sortMode = static_cast<int>(random() % 5);
    // Few names, extensions and sizes, in folders of their own, so that keys often tie.
    QStringList paths;
    for (int index = 0; index < count; ++index) {
      const QString name = QStringLiteral("%1/%2/%3%4")
                               .arg(round)
                               .arg(index)
                               .arg(QChar(static_cast<char16_t>('a' + random() % 3)))
                               .arg(extensions[random() % extensions.size()]);
      paths << MakeFile(name, (random() % 3) * 1024);
    }
    settings_.sortOrder = sortMode;
    settings_.showKd2 = static_cast<int>(random() % 2);
    // Both chains share one settings object and receive the same paths in the same order, so any
    // difference comes from the sorting.
    CThumbChain fast(settings_);
    CThumbChain reference(settings_);
    for (const QString& path : paths) {
      fast.AddItem(path, 0, 0, 0);
      reference.AddItem(path, 0, 0, 0);
    }
    SortVisibleItems(fast, sortMode);
    LiteralBubbleSort(reference, sortMode);
    ASSERT_EQ(Paths(fast), Paths(reference)) << "round " << round << " mode " << sortMode;
    // An empty chain has no cursor, which compares as an empty path.
    const auto cursorPath = [](const CThumbChain& chain) { return chain.Cursor() ? chain.Cursor()->path : ""; };
    EXPECT_EQ(cursorPath(fast), cursorPath(reference));
  }
}

}  // namespace

/*
 * Exercises the document and its two lists, the folder list and the work list, through the calls
 * the program's commands use. The document reads settings and view mode through pointers into the
 * fixture, so a test changes those members between steps and the next call sees the new value.
 * Hidden items stay in the chain, and much of what is checked here is which operations pass over
 * them and which reach them. The later tests cover pointers kept into the lists and the remove and
 * undo round trip.
 */
#include "catalogue/InputCodes.h"
#include "catalogue/KestoDoc.h"
#include "tests/catalogue/CatalogueFixture.h"

#include <memory>

namespace {

using KestoDocTest = CatalogueTest;

// b.txt is stored but not shown, hence three names and a count of two.
TEST_F(KestoDocTest, EveryFileOfTheFolderBecomesAnItemAndTheShowFlagsDecideWhatIsSeen) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"c.kd2", "b.txt", "a.JPG"}));
  CThumbList& images = doc.m_images;
  EXPECT_EQ(Names(images.FolderList()).size(), 3);
  EXPECT_EQ(images.CountCurrent(), 2);
  EXPECT_EQ(images.FirstCurrent()->fileName, "a.JPG");
  // Without an argument, NextVisible goes on from the chain's cursor, which FirstCurrent has just
  // left on a.JPG; the order of these two calls matters.
  EXPECT_EQ(images.FolderList().NextVisible()->fileName, "c.kd2");

  // Visibility is worked out at each query, so flipping the flag takes effect without filling the
  // list again.
  settings_.showKd2 = 0;
  EXPECT_EQ(images.CountCurrent(), 1);
  EXPECT_EQ(images.FolderList().LastVisible()->fileName, "a.JPG");
  settings_.showKd2 = 1;
  EXPECT_EQ(images.CountCurrent(), 2);
  EXPECT_EQ(images.FolderList().LastVisible()->fileName, "c.kd2");

  // A new folder replaces the old one.
  doc.FillFolderList(MakeFiles({"d.tif"}));
  EXPECT_EQ(Names(images.FolderList()), QStringList({"d.tif"}));
}

TEST_F(KestoDocTest, TheViewModeChoosesTheCurrentList) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"a.jpg", "b.jpg"}));
  // The work list takes the item although the folder list is current. The numbers are quarter
  // turns, applied edits and pending edits.
  doc.m_images.AddWorkImage(MakeFile("w.kd2"), 1, 2, 2);
  EXPECT_EQ(doc.m_images.CountCurrent(), 2);
  EXPECT_EQ(doc.m_images.CountWorkList(), 1);
  viewMode_ = kWorkListMode;
  EXPECT_EQ(doc.m_images.CountCurrent(), 1);
  EXPECT_EQ(doc.m_images.HeadOfCurrent()->fileName, "w.kd2");
  EXPECT_EQ(doc.m_images.HeadOfCurrent()->pendingEdits, 2);
}

// The name is the source's base name with .jpg, then (1), (2) and so on until one is free in the
// work folder. Only the last extension is dropped, so a.b.kdr gives a.b.jpg. Asking creates no
// file: two calls in a row both answer x(2).jpg, and a caller needing two names must write the
// first file before asking again.
TEST_F(KestoDocTest, WorkCopyNamesSkipFilesAlreadyInTheWorkFolder) {
  CKestoDoc doc(Context());
  EXPECT_EQ(doc.MakeWorkCopyName("/photos/x.kd2"), workDir_ + "/x.jpg");
  testenv::WriteTextFile(workDir_ + "/x.jpg", "taken");
  testenv::WriteTextFile(workDir_ + "/x(1).jpg", "taken");
  EXPECT_EQ(doc.MakeWorkCopyName("/photos/x.kd2"), workDir_ + "/x(2).jpg");
  EXPECT_EQ(doc.MakeWorkCopyName("/other/x.tif"), workDir_ + "/x(2).jpg");
  EXPECT_EQ(doc.MakeWorkCopyName("/photos/a.b.kdr"), workDir_ + "/a.b.jpg");
  EXPECT_EQ(doc.MakeWorkCopyName("/photos/noext"), workDir_ + "/noext.jpg");
}

TEST_F(KestoDocTest, HandOffPathsAreClearedFromTheFirstVisibleItemOn) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"a.txt", "b.jpg", "c.txt", "d.jpg"}));
  CThumbChain& chain = doc.m_images.FolderList();
  for (CThumbItem* item = chain.Head(); item; item = item->next) item->handOffPath = "/work/copy.jpg";
  // The outcome depends on chain order, so it is pinned down first: a.txt lies ahead of the first
  // visible item and keeps its path, while the equally hidden c.txt lies behind it and is cleared.
  ASSERT_EQ(Names(chain), QStringList({"a.txt", "b.jpg", "c.txt", "d.jpg"}));
  doc.ClearHandOffPaths();
  EXPECT_EQ(ItemNamed(chain, "a.txt")->handOffPath, "/work/copy.jpg");
  for (const char* name : {"b.jpg", "c.txt", "d.jpg"}) EXPECT_TRUE(ItemNamed(chain, name)->handOffPath.isEmpty()) << name;
}

TEST_F(KestoDocTest, SelectionQueriesLookAtVisibleItemsOfTheCurrentList) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"a.jpg", "b.kd2", "c.txt", "d.tif"}));
  CThumbList& images = doc.m_images;
  CThumbChain& chain = images.FolderList();
  EXPECT_EQ(images.CountSelected(), 0);
  EXPECT_FALSE(images.FocusedIsUsable());

  // SelectAll skips hidden items, so c.txt has to be marked by hand to show that the counts ignore
  // it.
  images.SelectAll(1);
  ItemNamed(chain, "c.txt")->selected = 1;  // hidden: counts nowhere
  EXPECT_EQ(images.CountSelected(), 3);
  EXPECT_EQ(images.CountSelectedUsable(), 3);
  EXPECT_TRUE(images.AnySelectedWithoutCorrection());
  EXPECT_FALSE(images.AnySelectedWithEdits());
  EXPECT_EQ(images.FocusedItem()->fileName, "a.jpg");
  EXPECT_TRUE(images.FocusedIsUsable());

  for (CThumbItem* item = chain.Head(); item; item = item->next) item->appliedEdits = kEditCorrected;
  EXPECT_FALSE(images.AnySelectedWithoutCorrection());
  EXPECT_TRUE(images.AnySelectedWithEdits());
  // A decoder code of 0 makes an item unusable though it stays selected: three usable items become
  // two, and the focused a.jpg is one no longer.
  ItemNamed(chain, "a.jpg")->decoderCode = 0;
  EXPECT_EQ(images.CountSelectedUsable(), 2);
  EXPECT_FALSE(images.FocusedIsUsable());

  images.SelectAll(0);
  // Folder and name are both upper-cased here, so the match has to ignore case over the whole
  // path.
  CThumbItem* found = images.SelectByPath((folder_ + "/D.TIF").toUpper());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->fileName, "d.tif");
  EXPECT_EQ(found->focused, 1);
  // The hidden item keeps the mark it had: clearing touches visible items only.
  EXPECT_EQ(SelectedNames(chain), QStringList({"c.txt", "d.tif"}));
  // A hidden item is not found, even under its exact path.
  EXPECT_EQ(images.SelectByPath(folder_ + "/c.txt"), nullptr);
}

TEST_F(KestoDocTest, ReleasingThumbnailsDropsTheDeviceContextsOfTheCurrentList) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"a.jpg", "b.txt"}));
  doc.m_images.AddWorkImage(MakeFile("w.jpg"), 0, 0, 0);
  const auto giveThumbnails = [](CThumbItem* item) {
    item->thumbDC = std::make_unique<MemoryDC>();
    item->thumbCopyDC = std::make_unique<MemoryDC>();
  };
  for (CThumbItem* item = doc.m_images.FolderList().Head(); item; item = item->next) giveThumbnails(item);
  giveThumbnails(doc.m_images.WorkList().Head());

  // The folder list is current, so the work list's item keeps its thumbnail. Within the folder
  // list the hidden b.txt is released as well.
  doc.m_images.ReleaseThumbnails();
  for (const CThumbItem* item = doc.m_images.FolderList().Head(); item; item = item->next) {
    EXPECT_FALSE(item->thumbDC || item->thumbCopyDC) << item->fileName.toStdString();
  }
  EXPECT_TRUE(doc.m_images.WorkList().Head()->thumbDC);
}

TEST_F(KestoDocTest, PointersIntoTheListsDoNotOutliveTheirItems) {
  QStringList told;  // outlives the document, whose end tells of every item
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"a.jpg", "b.jpg", "c.jpg"}));
  CThumbList& images = doc.m_images;
  // The load cursor points at an item that the next fill destroys; it must be null afterwards
  // rather than dangling.
  images.SetLoadCursor(images.HeadOfCurrent());
  doc.FillFolderList(MakeFiles({"d.jpg"}));
  EXPECT_EQ(images.LoadCursor(), nullptr);

  viewMode_ = kWorkListMode;
  images.AddWorkImage(MakeFile("w1.jpg"), 0, 0, 0);
  images.AddWorkImage(MakeFile("w2.jpg"), 0, 0, 0);
  images.AddWorkImage(MakeFile("w3.jpg"), 0, 0, 0);
  CThumbItem* first = images.WorkList().Head();
  // Clicks find their item by cell rectangle, and no view lays out cells here: (5, 5) falls in w1
  // and (15, 5) in w2.
  first->cellRect = {0, 0, 10, 10};
  first->next->cellRect = {10, 0, 20, 10};
  images.ClickSelect(0, {5, 5});
  images.ClickSelect(MK_SHIFT, {15, 5});
  EXPECT_EQ(images.RangeAnchor(), first);
  images.SetLoadCursor(images.WorkList().LastVisible());
  // A listener added later is told as well; it does not take the list's place.
  images.WorkList().AddRemovalListener([&](const CThumbItem& item) { told << item.fileName; });

  // Removing w1 clears the anchor alone. The load cursor stays on w3, and the next removal relies
  // on that.
  images.WorkList().RemoveItem(first);
  EXPECT_EQ(images.RangeAnchor(), nullptr);
  images.WorkList().RemoveItem(images.LoadCursor());
  EXPECT_EQ(images.LoadCursor(), nullptr);
  EXPECT_EQ(told, QStringList({"w1.jpg", "w3.jpg"}));
}

TEST_F(KestoDocTest, SelectingByPathPrefersTheExactName) {
  CKestoDoc doc(Context());
  doc.FillFolderList(MakeFiles({"IMG.JPG", "img.jpg"}));
  ASSERT_EQ(Names(doc.m_images.FolderList()), QStringList({"IMG.JPG", "img.jpg"}));
  struct Case {
    const char* asked;
    const char* found;
  };
  // An exact match wins wherever it stands in the chain. Img.Jpg has none, so the first item that
  // matches without regard to case is taken, here IMG.JPG.
  for (const Case& c : {Case{"img.jpg", "img.jpg"}, Case{"IMG.JPG", "IMG.JPG"}, Case{"Img.Jpg", "IMG.JPG"}}) {
    SCOPED_TRACE(c.asked);
    doc.m_images.SelectAll(0);
    const CThumbItem* found = doc.m_images.SelectByPath(folder_ + "/" + c.asked);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->fileName, c.found);
    EXPECT_EQ(SelectedNames(doc.m_images.FolderList()), QStringList({c.found}));
  }
}

// The work list's remove and undo commands, as the main frame runs them through the list.
TEST_F(KestoDocTest, RemovedWorkItemsComeBackFromTheHistoryWithTheirEdits) {
  // FirstCurrent and SortCurrentList follow the view mode, so it must name the work list before
  // they run.
  viewMode_ = kWorkListMode;
  CKestoDoc doc(Context());
  CThumbList& images = doc.m_images;
  images.AddWorkImage(MakeFile("a.jpg"), 0, 0, 0);
  images.AddWorkImage(MakeFile("b.kd2"), 3, kEditTurned | kEditCorrected, kEditTurned);
  images.AddWorkImage(MakeFile("c.jpg"), 1, kEditTurned, 0);
  ItemNamed(images.WorkList(), "b.kd2")->selected = 1;
  ItemNamed(images.WorkList(), "c.jpg")->selected = 1;

  // The marker goes between groups, so the first removal pushes none.
  if (images.HistoryGroupCount() > 0) images.PushHistory(kHistoryBorder);
  for (CThumbItem* item = images.FirstCurrent(); item;) {
    // The successor is fetched, and the record written, before RemoveItem, because the item is
    // gone after it.
    CThumbItem* next = images.WorkList().NextVisible(item);
    if (item->selected == 1) {
      images.PushHistory(FormatHistoryRecord({item->path, item->quarterTurns, item->appliedEdits, item->pendingEdits}));
      images.WorkList().RemoveItem(item);
    }
    item = next;
  }
  EXPECT_EQ(Names(images.WorkList()), QStringList({"a.jpg"}));
  EXPECT_EQ(images.HistoryGroupCount(), 1);

  // Records come back last in, first out: c.jpg, then b.kd2, leaving a, c, b until the sort. The
  // loop ends at an empty history or at a marker, so one undo restores one group.
  for (QString entry = images.PopHistory(); !entry.isEmpty() && entry != kHistoryBorder; entry = images.PopHistory()) {
    const HistoryRecord record = ReadHistoryRecord(entry);
    images.AddWorkImage(record.path, record.quarterTurns, record.appliedEdits, record.pendingEdits);
  }
  doc.SortCurrentList();
  EXPECT_EQ(Names(images.WorkList()), QStringList({"a.jpg", "b.kd2", "c.jpg"}));
  const CThumbItem* restored = ItemNamed(images.WorkList(), "b.kd2");
  EXPECT_EQ(restored->quarterTurns, 3);
  EXPECT_EQ(restored->appliedEdits, kEditTurned | kEditCorrected);
  EXPECT_EQ(restored->pendingEdits, kEditTurned);
  // The history record holds no decoder code; it is set anew when the item is added.
  EXPECT_EQ(restored->decoderCode, 1);
  EXPECT_EQ(images.HistoryGroupCount(), 0);
}

}  // namespace

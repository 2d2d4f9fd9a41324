/*
 * Checks the doubly linked chain of thumbnail items: what a new item holds, how the scans over
 * visible items move, and how selecting, moving and removing change the chain. The cursor ties
 * these together, because a scan leaves it on the item it returned and AddItem inserts after it,
 * so the order of calls decides the order of the items. Whether an item is visible depends on
 * settings_, which the tests change after the items are in.
 */
#include "catalogue/ThumbChain.h"
#include "tests/catalogue/CatalogueFixture.h"

#include <memory>

namespace {

using ThumbChainTest = CatalogueTest;

// Links in both directions agree with the head.
void ExpectConsistentLinks(const CThumbChain& chain) {
  // Walks forward and compares each prev with the item just left, so the head must have a null
  // prev. An empty chain passes.
  const CThumbItem* previous = nullptr;
  for (const CThumbItem* item = chain.Head(); item; item = item->next) {
    EXPECT_EQ(item->prev, previous) << item->fileName.toStdString();
    previous = item;
  }
}

TEST_F(ThumbChainTest, NewItemsStartClearedWithDecoderAndFileInformationFromTheFile) {
  CThumbChain chain(settings_);
  struct Case {
    const char* name;
    uint16_t decoderCode;
  };
  for (const Case& c : {Case{"a.JPG", 4}, Case{"b.txt", 0}, Case{"c.kd2", 1}, Case{"d.KDR", 8}}) {
    SCOPED_TRACE(c.name);
    // The last three arguments land in quarterTurns, appliedEdits and pendingEdits, and the
    // differing values 2, 3 and 1 would show a swap. A size of 3000 gives 2 KiB because 3000 /
    // 1024 = 2.9 is cut, not rounded.
    chain.AddItem(MakeFile(c.name, 3000), 2, 3, 1);
    // Adding moves the cursor to the new item, so Cursor() reads it back in each case although the
    // chain keeps growing.
    const CThumbItem& item = *chain.Cursor();
    EXPECT_EQ(item.path, folder_ + "/" + c.name);
    EXPECT_EQ(item.fileName, c.name);
    EXPECT_EQ(item.decoderCode, c.decoderCode);
    EXPECT_EQ(item.sizeKiB, 2);
    EXPECT_GT(item.lastWriteTime, 0);
    EXPECT_EQ(item.quarterTurns, 2);
    EXPECT_EQ(item.appliedEdits, 3);
    EXPECT_EQ(item.pendingEdits, 1);
    EXPECT_TRUE(item.handOffPath.isEmpty());
    EXPECT_EQ(item.pageIndex, 0);
    EXPECT_TRUE(item.imageRect.IsEmpty());
    EXPECT_TRUE(item.cellRect.IsEmpty());
    EXPECT_TRUE(item.thumbRect.IsEmpty());
    EXPECT_EQ(item.selected, 0);
    EXPECT_EQ(item.focused, 0);
    EXPECT_EQ(item.shootingInfo, ShootingInfo{});
    EXPECT_FALSE(item.thumbDC || item.thumbCopyDC || item.thumbBitmap);
  }
}

TEST_F(ThumbChainTest, AdditionsGoAfterTheCursorSoTheLastScanDecidesTheirPlace) {
  const QStringList paths = MakeFiles({"a.jpg", "b.jpg", "c.jpg"});
  {
    CThumbChain chain(settings_);
    for (const QString& path : paths) chain.AddItem(path, 0, 0, 0);
    EXPECT_EQ(Names(chain), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  }
  {
    // A scan that ran to the end leaves no cursor: the next item goes to the head.
    CThumbChain chain(settings_);
    chain.AddItem(paths[0], 0, 0, 0);
    chain.AddItem(paths[1], 0, 0, 0);
    // The empty body is enough: the call that finds no further item returns null and clears the
    // cursor.
    for (CThumbItem* item = chain.FirstVisible(); item; item = chain.NextVisible()) {
    }
    EXPECT_EQ(chain.Cursor(), nullptr);
    chain.AddItem(paths[2], 0, 0, 0);
    EXPECT_EQ(Names(chain), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
    ExpectConsistentLinks(chain);
  }
  {
    // A scan that stopped on an item puts the next one right after it.
    CThumbChain chain(settings_);
    chain.AddItem(paths[0], 0, 0, 0);
    chain.AddItem(paths[1], 0, 0, 0);
    chain.FirstVisible();
    chain.AddItem(paths[2], 0, 0, 0);
    EXPECT_EQ(Names(chain), QStringList({"a.jpg", "c.jpg", "b.jpg"}));
    ExpectConsistentLinks(chain);
  }
}

TEST_F(ThumbChainTest, VisibleIterationSkipsHiddenItemsAndLeavesTheCursorOnItsAnswer) {
  CThumbChain chain(settings_);
  for (const QString& path : MakeFiles({"a.jpg", "b.txt", "c.kd2", "d.tif", "e.kdr"})) chain.AddItem(path, 0, 0, 0);
  // Set after the items went in, because visibility is worked out at the time of the call. What
  // stays visible is a.jpg, d.tif and e.kdr; b.txt, with decoder code 0, is hidden under all the
  // settings used here.
  settings_.showKd2 = 0;

  EXPECT_EQ(chain.FirstVisible()->fileName, "a.jpg");
  EXPECT_EQ(chain.NextVisible()->fileName, "d.tif");
  EXPECT_EQ(chain.Cursor()->fileName, "d.tif");
  EXPECT_EQ(chain.PrevVisible()->fileName, "a.jpg");
  EXPECT_EQ(chain.PrevVisible(), nullptr);
  EXPECT_EQ(chain.Cursor(), nullptr);
  EXPECT_EQ(chain.NextVisible(), nullptr);  // no cursor, nothing after it
  // LastVisible needs no cursor and sets it to e.kdr, so the NextVisible below runs off the end.
  EXPECT_EQ(chain.LastVisible()->fileName, "e.kdr");
  EXPECT_EQ(chain.NextVisible(), nullptr);
  // With an argument the scan starts from that item instead of the cursor, and the start may
  // itself be hidden, as b.txt is.
  EXPECT_EQ(chain.NextVisible(ItemNamed(chain, "b.txt"))->fileName, "d.tif");
  EXPECT_EQ(chain.PrevVisible(ItemNamed(chain, "d.tif"))->fileName, "a.jpg");
  EXPECT_EQ(chain.CountVisible(), 3);

  settings_.showKd2 = 1;
  EXPECT_EQ(chain.CountVisible(), 4);
  settings_ = AppSettings{};
  settings_.showJpeg = settings_.showKd2 = settings_.showKdr = settings_.showTiff = 0;
  EXPECT_EQ(chain.CountVisible(), 0);
  EXPECT_EQ(chain.FirstVisible(), nullptr);
  EXPECT_EQ(chain.LastVisible(), nullptr);
}

TEST_F(ThumbChainTest, HiddenJpegIsNeitherCountedNorSelected) {
  CThumbChain chain(settings_);
  for (const QString& path : MakeFiles({"a.jpg", "b.kd2"})) chain.AddItem(path, 0, 0, 0);
  settings_.showJpeg = 0;
  EXPECT_EQ(chain.CountVisible(), 1);
  chain.SetAllSelected(1);
  EXPECT_EQ(SelectedNames(chain), QStringList({"b.kd2"}));
}

TEST_F(ThumbChainTest, SelectingAllFocusesTheFirstVisibleItemOnlyWhenNothingHasTheFocus) {
  CThumbChain chain(settings_);
  for (const QString& path : MakeFiles({"a.kd2", "b.jpg", "c.jpg"})) chain.AddItem(path, 0, 0, 0);
  settings_.showKd2 = 0;

  // a.kd2 is the head but hidden, so it gets neither selection nor focus, and the focus goes to
  // b.jpg.
  chain.SetAllSelected(1);
  EXPECT_EQ(SelectedNames(chain), QStringList({"b.jpg", "c.jpg"}));
  EXPECT_EQ(chain.FirstFocused(), ItemNamed(chain, "b.jpg"));
  EXPECT_EQ(chain.Head()->focused, 0);

  chain.SetAllSelected(0);
  for (const CThumbItem* item = chain.Head(); item; item = item->next) {
    EXPECT_EQ(item->selected, 0);
    EXPECT_EQ(item->focused, 0);
  }

  ItemNamed(chain, "c.jpg")->focused = 1;
  chain.SetAllSelected(1);
  EXPECT_EQ(ItemNamed(chain, "b.jpg")->focused, 0);
  EXPECT_EQ(chain.FirstFocused()->fileName, "c.jpg");
  // Shown again, the hidden head has no focus of its own.
  settings_.showKd2 = 1;
  EXPECT_EQ(chain.FirstFocused()->fileName, "c.jpg");
}

TEST_F(ThumbChainTest, MovingAndRemovingKeepTheLinksWhole) {
  CThumbChain chain(settings_);
  for (const QString& path : MakeFiles({"a.jpg", "b.jpg", "c.jpg", "d.jpg"})) chain.AddItem(path, 0, 0, 0);

  chain.MoveAfter(ItemNamed(chain, "a.jpg"), ItemNamed(chain, "c.jpg"));
  EXPECT_EQ(Names(chain), QStringList({"b.jpg", "c.jpg", "a.jpg", "d.jpg"}));
  // A null second argument means the head of the chain.
  chain.MoveAfter(ItemNamed(chain, "d.jpg"), nullptr);
  EXPECT_EQ(Names(chain), QStringList({"d.jpg", "b.jpg", "c.jpg", "a.jpg"}));
  ExpectConsistentLinks(chain);

  auto item = std::make_unique<CThumbItem>();
  item->fileName = "e.jpg";
  // The chain takes over ownership here, so item is empty afterwards. The insertion is at the very
  // end, behind a.jpg.
  chain.InsertAfter(std::move(item), ItemNamed(chain, "a.jpg"));
  EXPECT_EQ(Names(chain), QStringList({"d.jpg", "b.jpg", "c.jpg", "a.jpg", "e.jpg"}));

  // Removing the cursor's item puts the cursor on the item before it, so an item added next
  // takes the removed one's place.
  chain.NextVisible(ItemNamed(chain, "b.jpg"));
  chain.RemoveItem(ItemNamed(chain, "c.jpg"));
  // d.jpg is the head and not the cursor's item, so the cursor stays on b.jpg and f.jpg lands
  // behind that.
  chain.RemoveItem(ItemNamed(chain, "d.jpg"));
  EXPECT_EQ(chain.Cursor(), ItemNamed(chain, "b.jpg"));
  chain.AddItem(MakeFile("f.jpg"), 0, 0, 0);
  EXPECT_EQ(Names(chain), QStringList({"b.jpg", "f.jpg", "a.jpg", "e.jpg"}));
  ExpectConsistentLinks(chain);

  chain.RemoveAll();
  EXPECT_EQ(chain.Head(), nullptr);
  EXPECT_EQ(chain.Cursor(), nullptr);
  EXPECT_EQ(chain.CountVisible(), 0);
  chain.AddItem(MakeFile("g.jpg"), 0, 0, 0);
  EXPECT_EQ(Names(chain), QStringList({"g.jpg"}));
}

TEST_F(ThumbChainTest, AVisibleItemsLoopMayRemoveTheItemItIsGiven) {
  CThumbChain chain(settings_);
  for (const QString& path : MakeFiles({"a.jpg", "b.jpg", "c.txt", "d.jpg", "e.jpg"})) chain.AddItem(path, 0, 0, 0);
  ItemNamed(chain, "b.jpg")->selected = 1;
  ItemNamed(chain, "d.jpg")->selected = 1;
  ItemNamed(chain, "e.jpg")->selected = 1;
  QStringList visited;
  for (CThumbItem* item : chain.Visible()) {
    visited << item->fileName;
    // The name is read before this line because the removal destroys the item. The loop still goes
    // on to the right neighbour: after b.jpg it gives d.jpg, passing over the hidden c.txt, which
    // stays in the chain.
    if (item->selected == 1) chain.RemoveItem(item);
  }
  EXPECT_EQ(visited, QStringList({"a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
  EXPECT_EQ(Names(chain), QStringList({"a.jpg", "c.txt"}));
  ExpectConsistentLinks(chain);
}

TEST_F(ThumbChainTest, ARemovedItemTakesItsThumbnailsAlong) {
  CThumbChain chain(settings_);
  chain.AddItem(MakeFile("a.jpg"), 0, 0, 0);
  CThumbItem* item = chain.Head();
  item->thumbBitmap = CreateDibSection32(8, 8);
  item->thumbDC = std::make_unique<MemoryDC>();
  item->thumbDC->SelectBitmap(CreateDibSection32(8, 8));
  // Weak pointers do not keep the bitmaps alive, so they expire only if the removal drops the last
  // owner.
  const std::weak_ptr<GdiBitmap> bitmap = item->thumbBitmap;
  const std::weak_ptr<GdiBitmap> thumbnail = item->thumbDC->SelectedBitmap();

  int told = 0;
  // Adds 1 only for a call with this very item, compared by address; item is not read through
  // after the removal.
  chain.AddRemovalListener([&](const CThumbItem& removed) { told += &removed == item; });
  chain.RemoveItem(item);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(bitmap.expired());
  EXPECT_TRUE(thumbnail.expired());
}

}  // namespace

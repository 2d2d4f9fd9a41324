#include "catalogue/InputCodes.h"
#include "catalogue/KestoDoc.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

// Seven visible items a … g (and a hidden h.txt) in a grid of three 10 × 10 cells a row.
class SelectionTest : public CatalogueTest {
 protected:
  SelectionTest() : doc_(Context()) {
    doc_.FillFolderList(MakeFiles({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.txt"}));
    LayOut(doc_.m_images.FolderList());
  }

  void LayOut(CThumbChain& chain) const {
    int index = 0;
    for (CThumbItem* item : chain.Visible()) {
      const int left = index % gridColumns_ * 10;
      const int top = index / gridColumns_ * 10;
      item->cellRect = {left, top, left + 10, top + 10};
      ++index;
    }
  }

  CThumbChain& Chain() { return doc_.m_images.CurrentChain(); }
  QString Focused() {
    const CThumbItem* item = Chain().FirstFocused();
    return item ? item->fileName : QString();
  }
  BOOL Click(uint32_t flags, const char* name) {
    const RECT& cell = ItemNamed(Chain(), name)->cellRect;
    return doc_.OnThumbLButtonDown(flags, cell.left + 5, cell.top + 5);
  }

  CKestoDoc doc_;
};

TEST_F(SelectionTest, PlainAndControlClicks) {
  EXPECT_TRUE(Click(0, "b.jpg"));
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"b.jpg"}));
  EXPECT_TRUE(Click(MK_CONTROL, "d.jpg"));
  EXPECT_TRUE(Click(MK_CONTROL, "f.jpg"));
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"b.jpg", "d.jpg", "f.jpg"}));
  EXPECT_EQ(Focused(), "f.jpg");

  // Taking the focus item out hands the focus to the first selected one.
  EXPECT_TRUE(Click(MK_CONTROL, "f.jpg"));
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"b.jpg", "d.jpg"}));
  EXPECT_EQ(Focused(), "b.jpg");
  EXPECT_TRUE(Click(MK_CONTROL, "d.jpg"));
  EXPECT_EQ(Focused(), "b.jpg");

  EXPECT_FALSE(doc_.OnThumbLButtonDown(0, 500, 500));
  EXPECT_TRUE(SelectedNames(Chain()).isEmpty());
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(doc_.OnThumbLButtonUp(0, 5, 5));
}

TEST_F(SelectionTest, ShiftClicksSelectFromTheAnchorEitherWay) {
  Click(0, "c.jpg");
  Click(MK_SHIFT, "e.jpg");
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"c.jpg", "d.jpg", "e.jpg"}));
  EXPECT_EQ(Focused(), "e.jpg");
  // The anchor stays on c for the next Shift-click.
  Click(MK_SHIFT, "a.jpg");
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(Focused(), "a.jpg");
  // A plain click forgets it; the next Shift-click anchors at the focus item.
  Click(0, "e.jpg");
  Click(MK_SHIFT, "g.jpg");
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"e.jpg", "f.jpg", "g.jpg"}));
}

// An anchor that the current list does not show (its type hidden, or left in the other list)
// is none: the range starts at the focus item.
TEST_F(SelectionTest, ShiftClicksStartAtTheFocusWhenTheAnchorIsNotShown) {
  for (const QString& path : MakeFiles({"w1.kd2", "w2.jpg", "w3.jpg", "w4.jpg"})) {
    doc_.m_images.AddWorkImage(path, 0, 0, 0);
  }
  LayOut(doc_.m_images.WorkList());
  viewMode_ = kWorkListMode;
  Click(0, "w1.kd2");
  Click(MK_SHIFT, "w2.jpg");
  ASSERT_EQ(doc_.m_images.RangeAnchor(), ItemNamed(Chain(), "w1.kd2"));

  settings_.showKd2 = 0;
  doc_.OnThumbKeyDown(VK_RIGHT, 1, 0);
  Click(MK_SHIFT, "w4.jpg");
  // The hidden w1.kd2 keeps the mark it had: clearing touches visible items only.
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"w1.kd2", "w3.jpg", "w4.jpg"}));

  settings_.showKd2 = 1;
  Click(0, "w1.kd2");
  Click(MK_SHIFT, "w2.jpg");
  viewMode_ = kFolderMode;
  doc_.OnThumbKeyDown(VK_HOME, 1, 0);
  Click(MK_SHIFT, "c.jpg");
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(SelectionTest, RightClickKeepsASelectionItHits) {
  Click(0, "a.jpg");
  Click(MK_SHIFT, "c.jpg");
  EXPECT_TRUE(doc_.OnThumbRButtonDown(0, 15, 5));  // b, selected
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_TRUE(doc_.OnThumbRButtonDown(0, 5, 15));  // d, not selected
  EXPECT_EQ(SelectedNames(Chain()), QStringList({"d.jpg"}));
  EXPECT_EQ(Focused(), "d.jpg");
  EXPECT_FALSE(doc_.OnThumbRButtonDown(0, 500, 500));
  EXPECT_TRUE(SelectedNames(Chain()).isEmpty());
}

TEST_F(SelectionTest, KeysMoveTheSelectionFromTheFocusItem) {
  struct Case {
    const char* focused;  // "" for none
    int key;
    const char* target;  // "" when the key moves nowhere
  };
  const Case cases[] = {
      {"d.jpg", VK_HOME, "a.jpg"}, {"d.jpg", VK_END, "g.jpg"},  {"d.jpg", VK_LEFT, "c.jpg"},
      {"", VK_LEFT, ""},           {"d.jpg", VK_RIGHT, "e.jpg"}, {"", VK_RIGHT, "b.jpg"},
      {"g.jpg", VK_RIGHT, ""},     {"e.jpg", VK_UP, "b.jpg"},    {"b.jpg", VK_UP, ""},
      {"", VK_UP, ""},             {"d.jpg", VK_DOWN, "g.jpg"},  {"", VK_DOWN, "d.jpg"},
      {"e.jpg", VK_DOWN, ""},      {"d.jpg", VK_RETURN, ""},     {"d.jpg", 'A', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focused << " key " << c.key);
    doc_.m_images.SelectAll(0);
    if (*c.focused) Click(0, c.focused);
    EXPECT_TRUE(doc_.OnThumbKeyDown(c.key, 1, 0));
    const QString expected = *c.target ? c.target : c.focused;
    EXPECT_EQ(Focused(), expected);
    EXPECT_EQ(SelectedNames(Chain()), expected.isEmpty() ? QStringList() : QStringList({expected}));
  }
}

}  // namespace

// Shift, Ctrl and Ctrl+Space with the navigation keys of the grid, as file managers take them;
// what the cells show after each key.
#include "tests/catalogue/ThumbViewFixture.h"

#include <vector>

namespace {

// Colours of work list cells; the test below sets that mode because the folder view fills
// unselected cells differently.
constexpr QRgb kUnselectedFill = qRgb(88, 88, 88);
constexpr QRgb kSelectedFill = qRgb(155, 155, 155);
constexpr QRgb kFocusFrame = qRgb(231, 201, 1);

// `selected` is compared as a whole list, so its names must stand in list order, whatever order
// the keys selected them in.
struct KeyStep {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QStringList selected;
  QString focused;
};

struct KeyCase {
  const char* name;
  QString clicked;  // plain click before the keys
  std::vector<KeyStep> steps;
};

class SelectionKeysTest : public ThumbViewTest {
 protected:
  // Each cell shows its item's selection and focus: the fill beside the frame and the focus frame.
  void ExpectCellsShow(const QStringList& selected, const QString& focused) {
    for (const CThumbItem* item : document_->m_images.CurrentChain().Visible()) {
      // Halfway down the cell's left edge, x + 2 lies on the focus frame and x + 4 just inside it,
      // on the fill.
      const int x = item->cellRect.left, y = (item->cellRect.top + item->cellRect.bottom) / 2;
      EXPECT_EQ(Pixel(x + 4, y), selected.contains(item->fileName) ? kSelectedFill : kUnselectedFill)
          << item->fileName.toStdString();
      // Compares two truth values, so a frame left behind on a cell that lost the focus fails as
      // well.
      EXPECT_EQ(Pixel(x + 2, y) == kFocusFrame, item->fileName == focused) << item->fileName.toStdString();
    }
  }
};

// Eight items in three columns: rows 1-3, 4-6, 7-8.
TEST_F(SelectionKeysTest, ShiftExtendsFromTheAnchorCtrlMovesTheFocusAndCtrlSpaceToggles) {
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  // In the first case the anchor stays at 2.jpg throughout. Right focuses 3, Down 3 + 3 = 6, Left
  // 5, and Up 5 - 3 = 2, where the range shrinks to the anchor itself. Home then extends it to the
  // other side of the anchor, and End swings it back to 2 to 8.
  const KeyCase cases[] = {
      {"Shift with the arrows, Home and End",
       "2.jpg",
       {{Qt::Key_Right, shift, {"2.jpg", "3.jpg"}, "3.jpg"},
        {Qt::Key_Down, shift, {"2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}, "6.jpg"},
        {Qt::Key_Left, shift, {"2.jpg", "3.jpg", "4.jpg", "5.jpg"}, "5.jpg"},
        {Qt::Key_Up, shift, {"2.jpg"}, "2.jpg"},
        {Qt::Key_Home, shift, {"1.jpg", "2.jpg"}, "1.jpg"},
        {Qt::Key_End, shift, {"2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"}, "8.jpg"}}},
      {"a plain key ends the range; the next Shift starts at the focus",
       "2.jpg",
       {{Qt::Key_Right, shift, {"2.jpg", "3.jpg"}, "3.jpg"},
        {Qt::Key_Down, {}, {"6.jpg"}, "6.jpg"},
        {Qt::Key_Left, shift, {"5.jpg", "6.jpg"}, "5.jpg"}}},
      {"Ctrl moves the focus alone, Ctrl+Space toggles the focus item and keeps the focus",
       "1.jpg",
       {{Qt::Key_Right, ctrl, {"1.jpg"}, "2.jpg"},
        {Qt::Key_Right, ctrl, {"1.jpg"}, "3.jpg"},
        {Qt::Key_Space, ctrl, {"1.jpg", "3.jpg"}, "3.jpg"},
        {Qt::Key_Down, ctrl, {"1.jpg", "3.jpg"}, "6.jpg"},
        {Qt::Key_Space, ctrl, {"1.jpg", "3.jpg", "6.jpg"}, "6.jpg"},
        {Qt::Key_Space, ctrl, {"1.jpg", "3.jpg"}, "6.jpg"},
        {Qt::Key_Home, ctrl, {"1.jpg", "3.jpg"}, "1.jpg"},
        {Qt::Key_Space, {}, {"1.jpg", "3.jpg"}, "1.jpg"}}},  // Space alone does nothing
      {"after Ctrl moved the focus, Shift extends from where the selection began",
       "2.jpg",
       {{Qt::Key_Right, ctrl, {"2.jpg"}, "3.jpg"},
        {Qt::Key_Right, ctrl, {"2.jpg"}, "4.jpg"},
        {Qt::Key_Right, shift, {"2.jpg", "3.jpg", "4.jpg", "5.jpg"}, "5.jpg"}}},
  };
  viewMode_ = kWorkListMode;
  AddNumbered(8);
  ShowView(600, 900);
  // The steps for Up and Down count on three columns; with any other number their expected names
  // would be wrong.
  ASSERT_EQ(gridColumns_, 3);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain click selects one item and sets a new anchor, which lets the cases share one view
    // without carrying over a selection.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(*Item(c.clicked)));
    for (const KeyStep& step : c.steps) {
      SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
      QTest::keyClick(view_.get(), step.key, step.modifiers);
      EXPECT_EQ(SelectedNames(document_->m_images.WorkList()), step.selected);
      const CThumbItem* focused = document_->m_images.FocusedItem();
      ASSERT_NE(focused, nullptr);
      EXPECT_EQ(focused->fileName, step.focused);
      // The list was checked above; this checks that the key also redrew the cells to match it.
      ExpectCellsShow(step.selected, step.focused);
    }
  }
}

}  // namespace

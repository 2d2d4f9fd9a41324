/*
 * Keeps the bar between two panes within limits while it is dragged and reports the final size to
 * the host. The bar turns pointer moves into requested positions, LimitDrag clips them using
 * measures asked of the host, and the release passes the resulting pane size on through
 * BarReleased. A lock makes the hit test refuse the press that would start a drag. Setting a lock
 * changes just the cursor; the bar's thickness follows at the next ApplyBarSizes, which callers
 * run themselves and which a resize also triggers.
 */
#include "mainwnd/SplitterWndEx.h"

#include <QMouseEvent>
#include <QSplitterHandle>

#include <algorithm>

namespace {

constexpr CSplitterWndEx::BarSizes kNormalBar{7, 7, 2};
constexpr CSplitterWndEx::BarSizes kThinBar{1, 1, 1};
// The grid row keeps one thumbnail cell and this much room.
constexpr int kGridRowSlack = 6;
constexpr int kMinTreeWidth = 120;
constexpr int kMinRightWidth = 500;

// The bar between the two panes. It only moves where the splitter allows, and not at all while
// the splitter is locked.
class LimitedBar : public QSplitterHandle {
 public:
  LimitedBar(Qt::Orientation orientation, CSplitterWndEx* owner) : QSplitterHandle(orientation, owner), owner_(owner) {}

  void ShowLocked(bool locked) {
    if (locked)
      setCursor(Qt::ArrowCursor);
    else
      setCursor(orientation() == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint inSplitter = mapToParent(event->position().toPoint());
    if (event->button() != Qt::LeftButton || owner_->HitTest(inSplitter) == CSplitterWndEx::kNoHit) return;
    // Remembers where inside the bar it was grabbed, so that it does not jump to the pointer. A
    // bar at 200 pressed 3 pixels in and dragged to 253 is asked to go to 250.
    grabOffset_ = Along(event->position().toPoint());
    dragging_ = true;
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const int requested = Along(mapToParent(event->position().toPoint())) - grabOffset_;
    if (const auto allowed = owner_->LimitDrag(requested)) moveSplitter(*allowed);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    // The host hears of the new size once, at the release, and not during the moves.
    owner_->BarReleased();
  }

 private:
  int Along(QPoint point) const { return orientation() == Qt::Vertical ? point.y() : point.x(); }

  CSplitterWndEx* owner_;
  int grabOffset_ = 0;
  bool dragging_ = false;
};

}  // namespace

CSplitterWndEx::CSplitterWndEx(Qt::Orientation orientation, SplitterHost* host, QWidget* parent)
    : QSplitter(orientation, parent), host_(host) {
  setOpaqueResize(true);
  setHandleWidth(barSizes_.gap);
  setContentsMargins(barSizes_.border, barSizes_.border, barSizes_.border, barSizes_.border);
}

void CSplitterWndEx::SetRowLocked(bool locked) {
  rowLocked_ = locked;
  ShowBarLock();
}

void CSplitterWndEx::SetColumnLocked(bool locked) {
  columnLocked_ = locked;
  ShowBarLock();
}

void CSplitterWndEx::ShowBarLock() {
  // Starts at 1 because QSplitter's handle 0 is always hidden; the bar between the two panes is
  // handle 1.
  for (int i = 1; i < count(); ++i) {
    if (auto* bar = dynamic_cast<LimitedBar*>(handle(i))) bar->ShowLocked(BarLocked());
  }
}

CSplitterWndEx::HitArea CSplitterWndEx::HitTest(QPoint point) const {
  if (BarLocked()) return kNoHit;
  for (int i = 1; i < count(); ++i) {
    const QSplitterHandle* bar = handle(i);
    if (bar->isVisible() && bar->geometry().contains(point)) return kBarHit;
  }
  return kNoHit;
}

void CSplitterWndEx::ApplyBarSizes() {
  const bool thin = IsTwoRows() ? rowLocked_ && host_ && host_->InWorkListMode() : columnLocked_;
  barSizes_ = thin ? kThinBar : kNormalBar;
  setHandleWidth(barSizes_.gap);
  setContentsMargins(barSizes_.border, barSizes_.border, barSizes_.border, barSizes_.border);
}

std::optional<int> CSplitterWndEx::LimitDrag(int requested) const {
  // Missing measures stop column drags as well, although LimitColumnDrag uses none of them.
  const auto measures = host_ ? host_->DragMeasures() : std::nullopt;
  if (!measures) return std::nullopt;
  return IsTwoRows() ? LimitRowDrag(requested, *measures) : LimitColumnDrag(requested);
}

// With a cell height of 100, a button height of 30 and 400 pixels in all, y may run from 106 to
// 371: at 371 the test is 32 > 32 and y is kept, at 372 it is 32 > 31 and y goes back to 371. When
// there is no room for both panes, the grid's minimum wins.
int CSplitterWndEx::LimitRowDrag(int y, const SplitterHost::RowDragMeasures& measures) const {
  const int gridMinimum = measures.cellHeight + kGridRowSlack;
  if (y <= gridMinimum) return gridMinimum;
  const QList<int> rows = sizes();
  const int total = rows.value(0) + rows.value(1);
  // The lower pane keeps room for one launcher button.
  if (measures.launcherButtonHeight + 2 > total - y + 3)
    return std::max(total - measures.launcherButtonHeight + 1, gridMinimum);
  return y;
}

// In a splitter 1000 wide the tree can be 120 to 500 wide: 700 becomes 500 and 50 becomes 120.
int CSplitterWndEx::LimitColumnDrag(int x) const {
  const int rightmost = width() - kMinRightWidth;
  if (x >= rightmost) return rightmost;
  return std::max(x, kMinTreeWidth);
}

void CSplitterWndEx::BarReleased() {
  if (!host_) return;
  if (IsTwoRows()) {
    host_->LowerPaneHeightChanged(sizes().value(1));
  } else {
    host_->TreeWidthChanged(sizes().value(0));
  }
}

// QSplitter calls this when it needs a bar for an added pane. The lock may have been set before
// that, so the new bar takes its cursor from the current state.
QSplitterHandle* CSplitterWndEx::createHandle() {
  auto* bar = new LimitedBar(orientation(), this);
  bar->ShowLocked(BarLocked());
  return bar;
}

void CSplitterWndEx::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  ApplyBarSizes();
}

#pragma once

#include <QSplitter>

#include <optional>

// What the main frame tells its splitters. The splitters only ask; the frame owns the answers.
class SplitterHost {
 public:
  // The sizes that limit dragging the grid / lower-pane bar.
  struct RowDragMeasures {
    int cellHeight = 0;            // height of one thumbnail cell at the current size
    int launcherButtonHeight = 0;  // height of button 0 of the launcher toolbar
  };

  virtual ~SplitterHost() = default;
  virtual bool InWorkListMode() const = 0;
  // Empty while the frame, its document or the inner splitter's panes do not exist yet: the
  // splitters then ignore dragging altogether.
  virtual std::optional<RowDragMeasures> DragMeasures() const = 0;
  // The lower pane's height after the user dragged the row bar.
  virtual void LowerPaneHeightChanged(int height) = 0;
  // The tree column's width after the user dragged the column bar.
  virtual void TreeWidthChanged(int width) = 0;
};

// The splitter the main frame uses twice: one row of two columns (tree | right part) and two
// rows of one column (grid / lower pane). Its bar can be locked, which also makes it thin, and
// dragging is limited so that neither the tree, the grid nor the lower pane becomes unusable.
class CSplitterWndEx : public QSplitter {
  Q_OBJECT

 public:
  enum HitArea { kNoHit = 0, kBarHit = 1 };

  struct BarSizes {
    int splitter;
    int gap;
    int border;
    bool operator==(const BarSizes&) const = default;
  };

  // Two rows (Qt::Vertical) or two columns (Qt::Horizontal).
  CSplitterWndEx(Qt::Orientation orientation, SplitterHost* host, QWidget* parent = nullptr);

  bool IsTwoRows() const { return orientation() == Qt::Vertical; }

  void SetRowLocked(bool locked);
  void SetColumnLocked(bool locked);
  bool RowLocked() const { return rowLocked_; }
  bool ColumnLocked() const { return columnLocked_; }

  // kNoHit while the bar is locked or `point` (splitter coordinates) is not on the bar.
  HitArea HitTest(QPoint point) const;

  // Thin bars (1, 1, 1) for a locked bar, the normal ones (7, 7, 2) otherwise. The grid /
  // lower-pane bar is only thinned in work-list mode.
  void ApplyBarSizes();
  BarSizes CurrentBarSizes() const { return barSizes_; }

  // Where the bar may go when the pointer drags it to `requested` (splitter coordinates, along
  // the splitter's direction); nullopt when dragging is to be ignored.
  std::optional<int> LimitDrag(int requested) const;

  // The pointer released the bar.
  void BarReleased();

  // The tree column's width within the limits a drag keeps to.
  int LimitColumnDrag(int x) const;

 protected:
  QSplitterHandle* createHandle() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool BarLocked() const { return IsTwoRows() ? rowLocked_ : columnLocked_; }
  void ShowBarLock();
  int LimitRowDrag(int y, const SplitterHost::RowDragMeasures& measures) const;

  SplitterHost* host_;
  bool rowLocked_ = false;
  bool columnLocked_ = false;
  BarSizes barSizes_{7, 7, 2};
};

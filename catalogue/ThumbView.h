#pragma once

#include "app/AppSettings.h"
#include "catalogue/GridSurface.h"
#include "catalogue/ThumbGrid.h"
#include "platform/gdi/MemoryDC.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <optional>

class CKestoDoc;
class DuplicateQuestion;
class ImageAccess;
class QMenu;

// What the thumbnail view reads and changes of the application's shared state.
struct ThumbViewContext {
  CKestoDoc* document = nullptr;
  AppSettings* settings = nullptr;  // thumbnail size, sort order, correction of dropped files
  const int* viewMode = nullptr;
  int* gridColumns = nullptr;  // the view computes it
  const int* loading = nullptr;  // 1 while the main frame loads thumbnails: input is ignored
  const QString* workDir = nullptr;
  ImageAccess* imageAccess = nullptr;
};

// The upper pane of the main window: the thumbnail grid of the current list, scrolled, drawn
// into a back buffer that painting only copies. Mouse and keys select, drag and open context
// menus; files dropped from a file manager join the work list.
//
// What the main frame does in answer (status text, command states, the preview, its commands,
// switching modes) it learns through the signals below.
class CThumbView : public QAbstractScrollArea, private GridSurface {
  Q_OBJECT

 public:
  CThumbView(const ThumbViewContext& context, QWidget* parent = nullptr);
  ~CThumbView() override;

  // The back buffer at the view's size: background, and the cells of the current list or, for
  // an empty work list, the hint how to fill it. Thumbnails are the caller's (DrawThumbnails).
  // FALSE when no buffer could be made.
  BOOL RebuildBackBuffer();
  // Rebuilds, copies every thumbnail in and repaints.
  void RedrawAll();
  // Columns that fit the width (at least 1); sets the scroll sizes for the current list.
  int RecalcColumns();

  CThumbGrid& Grid() { return grid_; }
  // The pixels painting copies to the screen; null before the first rebuild.
  const QImage* BackBufferImage() const { return backDC_.Surface(); }
  qreal DeviceRatio() const override { return viewport()->devicePixelRatioF(); }

  // Fills the launcher cascade of the item context menu; answers whether it offers anything
  // (the cascade stays greyed otherwise, and while no launcher is set).
  using LauncherMenuFiller = std::function<bool(QMenu& cascade)>;
  void SetLauncherMenuFiller(LauncherMenuFiller filler) { fillLauncherMenu_ = std::move(filler); }
  // Gives the items of a context menu the enabled states and check marks the main menu shows
  // for the same commands; until it is set, every item is offered.
  using MenuStateSource = std::function<void(QMenu& menu)>;
  void SetMenuStateSource(MenuStateSource source) { applyMenuStates_ = std::move(source); }

  // Files dropped on the view, in order, as a file manager delivers them.
  void OnDropFiles(const QStringList& paths);

 signals:
  void SelectionTextChanged(const QString& text);
  // The selection, the list or the mode changed: the main frame recomputes its command states.
  void CommandStatesChanged();
  void CommandChosen(int commandId);
  // Enter or a double-click on a usable item of the work list.
  void PreviewRequested(CThumbItem* item);
  // Dropped files joined the work list: the main frame shows the work list and refreshes it.
  void WorkListFilesAdded();
  // The view became narrow in folder mode: the main frame lays the folder mode out again.
  void NarrowedInFolderMode();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // GridSurface
  MemoryDC* BackBuffer() override { return &backDC_; }
  POINT ScrollPosition() const override;
  int ClientHeight() const override;
  void ScrollTo(POINT position) override;
  void InvalidateAndUpdate(const QRegion& region) override;

  void TakeNameFromForm();
  bool IgnoresInput() const;
  int ViewMode() const { return *context_.viewMode; }
  POINT ContentPoint(const QPointF& viewPoint) const;
  void DrawEmptyListHint();
  void ScrollBackBuffer(int dx, int dy);
  void RedrawSelection();
  void ReportSelection();
  void StartDrag();
  void ShowContextMenu(const QPoint& globalPosition);
  void ShowItemMenu(const QPoint& globalPosition);
  void ShowSpaceMenu(const QPoint& globalPosition);
  void RunMenu(QMenu& menu, const QPoint& globalPosition);
  void OpenPreviewOf(CThumbItem* item);
  CThumbItem* ItemAt(POINT contentPoint);
  bool AddDroppedFile(const QString& path, DuplicateQuestion& question);
  bool IsInWorkList(const QString& path);

  ThumbViewContext context_;
  CThumbGrid grid_;
  MemoryDC backDC_;
  int m_bPainted = 0;
  int m_bRightHit = 0;
  bool savedInputMethod_ = false;
  bool scrollingQuietly_ = false;
  std::optional<QPoint> dragFrom_;
  LauncherMenuFiller fillLauncherMenu_;
  MenuStateSource applyMenuStates_;
};

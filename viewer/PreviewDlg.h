#pragma once

#include "mainwnd/ZoomHost.h"
#include "platform/base/WinTypes.h"
#include "platform/colour/SoftProof.h"
#include "platform/gdi/MemoryDC.h"
#include "viewer/PrintProof.h"

#include <QBasicTimer>
#include <QCursor>
#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class CKestoApp;
class CommandRegistry;
struct CommandEntry;
class CThumbChain;
class CZoomToolBar;
class PreviewHost;
class QLabel;
class QAction;
class QMenuBar;
class QScrollBar;
class QStatusBar;
struct CThumbItem;
struct DrawRequest;

// The modal image viewer: one image of the current list at a chosen zoom or fitted to the
// window, dragged to pan, stepped through the list, turned, corrected, reverted, printed.
// It draws from two renderings of the image at display size (three pixels per millimetre),
// without and with the image correction, made once per image by a one-shot timer; zooming,
// panning and turning only stretch and copy the visible part of them.
class CPreviewDlg : public QDialog, public ZoomHost {
  Q_OBJECT

 public:
  CPreviewDlg(CKestoApp& app, PreviewHost& host, QWidget* parent);
  ~CPreviewDlg() override;

  // Shows the focused image of the current list until the window closes: IDOK or IDCANCEL
  // (at once when there is no image to show).
  int DoModal();

  // The preview's commands (menu, toolbar, keys).
  void OnCommand(int commandId);
  bool IsCommandEnabled(int commandId) const;
  bool IsMenuChecked(int commandId) const;
  // The menu bar's action of a command; null when the menu lacks it.
  QAction* CommandAction(int commandId) const;

  CThumbItem* Current() const { return current_; }
  CZoomToolBar* ZoomBar() const { return toolbar_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  // The scroll bar along the bottom (horizontal) or the right edge of the view; shown only while
  // the zoomed picture is larger than the view that way.
  QScrollBar* ScrollBar(Qt::Orientation side) const { return side == Qt::Horizontal ? horizontalBar_ : verticalBar_; }
  QString PaneText(int indicator) const;
  // The window as last painted.
  const QImage* BackBuffer() const { return backBuffer_.Surface(); }
  // How many times the picture has been rendered into a cache.
  int RenderCount() const { return renderCount_; }
  // Whether a rendering is still to come: the render timer runs.
  bool RenderPending() const { return renderTimer_.isActive(); }
  bool HasCache(bool corrected) const;
  // The pixels a cache holds; empty when it is not rendered.
  QSize CacheSize(bool corrected) const;
  POINT Pan() const { return {panX_ + dragX_, panY_ + dragY_}; }
  // Answers whether a rendering may go ahead; tests force a failure here.
  void SetRenderGate(std::function<bool(const DrawRequest&)> gate) { renderGate_ = std::move(gate); }

  // ZoomHost.
  RECT DisplayRect() const override;
  void ResetPan() override;
  void RepaintView() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The window draws no focus mark: taking or losing the focus repaints nothing.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void done(int result) override;

 private:
  enum class Cache { Normal, Corrected };
  struct RenderCache {
    MemoryDC dc;
    std::shared_ptr<GdiBitmap> bitmap;
    bool failed = false;  // this image's rendering failed: it is not tried again
  };

  // Set-up and layout.
  bool OnInitDialog();
  bool CreateBars();
  void LayoutBars();
  void ComputeViewRect();
  void RestorePlacement();

  // Scroll bars and panning by key (PreviewScrolling.cpp).
  void CreateScrollBars();
  SIZE ScrollablePictureSize() const;
  RECT PlaceScrollBars(RECT view);
  void SyncScrollBars(const RECT& view, SIZE picture);
  void PanToScrollBars();
  void StepScrollBar(Qt::Orientation side, bool forward);

  // Shown image and texts.
  CThumbChain* Chain() const;
  void RefreshPreview(bool repaint);
  void RefreshTexts();
  void ShowImage(CThumbItem* item);
  void RefreshItemThumbnail();
  void UpdateCommandStates();
  void SetImageCorrection(bool on);
  void MarkUnreadable();
  void QueueStateRefresh();

  // Rendering and painting (PreviewRender.cpp).
  void RestartRenderTimer();
  void OnRenderTimer();
  bool Render(RenderCache& cache, bool corrected);
  void ReleaseCaches();
  RECT ZoomedRectFor(const RECT& view);
  void PaintView();
  void PaintDarkView();
  bool DrawPreviewImage(const RECT& zoomed);

  // Commands (PreviewCommands.cpp).
  void RegisterCommands();
  void RegisterCommand(CommandEntry entry);
  void ToggleBar(int commandId);
  void ToggleProof(int commandId);
  void Turn(int steps);
  void Revert();
  void Step(CThumbItem* target);
  void PrintShownImage();
  void RunZoomDialog();
  void ShowBarsAsChecked();
  void UpdateProof();
  bool RunShortcut(const QKeyEvent& key);
  bool RunControlKey(int key);
  bool RunViewKey(int key);
  bool RunKeyOutsideText(int key);
  void ShowContextMenu(const QPoint& globalPosition);

  CKestoApp& app_;
  PreviewHost& host_;
  CThumbItem* current_ = nullptr;
  int panX_ = 0, panY_ = 0;
  int dragX_ = 0, dragY_ = 0;
  QPoint dragStart_;
  int dragging_ = 0;
  RenderCache normal_;
  RenderCache corrected_;
  QBasicTimer renderTimer_;
  QMap<int, bool> commandFlags_;
  CommandRegistry* commands_ = nullptr;
  CZoomToolBar* toolbar_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QScrollBar* horizontalBar_ = nullptr;
  QScrollBar* verticalBar_ = nullptr;
  QMap<int, QLabel*> panes_;
  MemoryDC backBuffer_;
  QCursor arrowCursor_;
  QCursor dragCursor_;
  int renderCount_ = 0;
  bool stateRefreshQueued_ = false;
  bool initialised_ = false;
  std::function<bool(const DrawRequest&)> renderGate_;
  std::optional<PrintProof> printProof_;
  std::shared_ptr<const SoftProof> proofTransform_;
};

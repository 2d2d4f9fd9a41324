// The thumbnail view's back buffer: building it, painting from it, sizing and scrolling.
#include "catalogue/ThumbView.h"

#include "app/ResString.h"
#include "catalogue/GridColours.h"
#include "catalogue/GridGeometry.h"
#include "catalogue/KestoDoc.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
constexpr int kFormId = 202;
constexpr int kHintIconId = 588;
constexpr int kHintTextId = 5048;
constexpr int kHintIconSide = 24;
constexpr int kHintTextIndent = 38;
constexpr unsigned kHintTextFormat =
    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX;
// What a missing vertical scroll bar would take when it appears.
constexpr int kScrollBarAllowance = 16;
constexpr int kNarrowFolderWidth = 400;
}  // namespace

CThumbView::CThumbView(const ThumbViewContext& context, QWidget* parent)
    : QAbstractScrollArea(parent),
      context_(context),
      grid_(context.document->m_images,
            CatalogueContext{context.settings, context.viewMode, context.workDir, context.gridColumns},
            *context.imageAccess) {
  grid_.SetSurface(this);
  // paintEvent covers the viewport from the back buffer, so Qt need not erase it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setFrameShape(QFrame::NoFrame);
  setMinimumSize(120, 80);
  TakeNameFromForm();
}

// The view's form carries no controls, only the name assistive tools announce.
void CThumbView::TakeNameFromForm() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return;
  const std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, kFormId, nullptr));
  if (form) setAccessibleName(form->accessibleName());
}

CThumbView::~CThumbView() { grid_.SetSurface(nullptr); }

POINT CThumbView::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

int CThumbView::ClientHeight() const { return viewport()->height(); }

// Each setValue that changes a bar reaches scrollContentsBy at once, where the flag makes it
// return early: the bars move but buffer and screen stay as they were, so the caller has to
// redraw.
void CThumbView::ScrollTo(POINT position) {
  scrollingQuietly_ = true;
  horizontalScrollBar()->setValue(position.x);
  verticalScrollBar()->setValue(position.y);
  scrollingQuietly_ = false;
}

void CThumbView::InvalidateAndUpdate(const QRegion& region) { viewport()->repaint(region); }

int CThumbView::RecalcColumns() {
  const SIZE cell = GetCellSize(context_.settings->thumbnailSize);
  const int count = context_.document->m_images.CountCurrent();
  int usable = viewport()->width();
  if (!verticalScrollBar()->isVisible()) usable -= kScrollBarAllowance;
  // With cells 120 wide, a 500-pixel viewport and no bar showing, 484 usable pixels give 4
  // columns, and 10 items then need (10 + 3) / 4 = 3 rows. The minimum of 1 also keeps that
  // division valid in a very narrow view.
  const int columns = std::max(1, usable / cell.cx);
  const int totalWidth = cell.cx * columns;
  const int totalHeight = (count + columns - 1) / columns * cell.cy;
  // Above zero only when a single cell is wider than the viewport; otherwise the columns were
  // chosen to fit.
  horizontalScrollBar()->setRange(0, std::max(0, totalWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(std::max(1, viewport()->width() / 10));
  verticalScrollBar()->setRange(0, std::max(0, totalHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 10));
  return columns;
}

BOOL CThumbView::RebuildBackBuffer() {
  backDC_.SelectClipRgn(std::nullopt);
  grid_.ForgetDrawnCells();
  // A buffer of the right size is painted over whole; only a new size or a screen of another
  // density needs new memory.
  const qreal ratio = DeviceRatio();
  if (backDC_.Bounds().size() != viewport()->size() || backDC_.Ratio() != ratio)
    backDC_.SelectBitmap(CreateDibSection32(viewport()->width(), viewport()->height(), ratio));
  if (!backDC_.Surface()) return FALSE;
  const QRgb background = GridBackground(ViewMode());
  const RECT client{0, 0, viewport()->width(), viewport()->height()};
  backDC_.FillRect(client, background);
  if (context_.document->m_images.CountCurrent() > 0) {
    *context_.gridColumns = RecalcColumns();
    grid_.AssignCells();
    grid_.DrawAllCells(FALSE);
    return TRUE;
  }
  *context_.gridColumns = RecalcColumns();
  backDC_.FillRect(client, background);
  if (ViewMode() == kWorkListMode) DrawEmptyListHint();
  *context_.gridColumns = 0;
  return TRUE;
}

void CThumbView::RedrawAll() {
  RebuildBackBuffer();
  grid_.DrawThumbnails(nullptr);
  viewport()->repaint();
}

// The hint text centred in the view with its icon to the left, white on the work list's
// background. Its rectangle is measured as the text is laid out when drawn, so that the whole
// text fits and is never cut short with an ellipsis.
void CThumbView::DrawEmptyListHint() {
  QString text = LoadResString(kHintTextId);
  RECT measured{0, 0, 0, 0};
  backDC_.DrawTextW(text, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const int textWidth = measured.Width(), textHeight = measured.Height();
  const int left = (viewport()->width() - (textWidth + kHintTextIndent)) / 2;
  const int top = (viewport()->height() - textHeight) / 2;
  if (const ResourceLibrary* library = CurrentResources()) {
    QPainter painter(backDC_.Surface());
    painter.scale(backDC_.Ratio(), backDC_.Ratio());
    painter.drawPixmap(left, top - (kHintIconSide - textHeight) / 2, LoadMaskedBitmap(*library, kHintIconId));
  }
  backDC_.SetBkMode(TRANSPARENT);
  backDC_.SetTextColor(kHintTextColour);
  RECT rect{left + kHintTextIndent, top, left + textWidth + kHintTextIndent, top + textHeight};
  backDC_.DrawTextW(text, rect, kHintTextFormat);
}

// A window moved to a screen of another density is painted anew at its ratio.
void CThumbView::paintEvent(QPaintEvent*) {
  if (!backDC_.Surface() || backDC_.Ratio() != DeviceRatio()) {
    RebuildBackBuffer();
    grid_.DrawThumbnails(nullptr);
  }
  QPainter painter(viewport());
  if (backDC_.Surface()) painter.drawImage(QPoint(0, 0), backDC_.ScreenImage());
  m_bPainted = 1;
}

void CThumbView::resizeEvent(QResizeEvent* event) {
  // A width of 399 counts as narrow, 400 does not. The signal goes out before the redraw, so what
  // a directly connected slot changes is already in place when the cells are drawn.
  if (ViewMode() == kFolderMode && event->size().width() < kNarrowFolderWidth &&
      !(window()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    emit NarrowedInFolderMode();
  if (m_bPainted) RedrawAll();
}

void CThumbView::scrollContentsBy(int dx, int dy) {
  if (scrollingQuietly_ || !m_bPainted) return;
  ScrollBackBuffer(dx, dy);
  viewport()->repaint();
}

// The buffer's pixels move with the content; only the strip the scroll uncovered is drawn anew.
// A sideways scroll, one by more than the view's height or by no whole number of device pixels
// redraws everything.
void CThumbView::ScrollBackBuffer(int dx, int dy) {
  QImage* pixels = backDC_.Surface();
  const int height = viewport()->height();
  const qreal ratio = backDC_.Ratio();
  const int deviceDy = DevicePixels(dy, ratio);
  if (!pixels || dx != 0 || std::abs(dy) >= height || backDC_.Bounds().height() != height || deviceDy != dy * ratio) {
    RebuildBackBuffer();
    grid_.DrawThumbnails(nullptr);
    return;
  }
  const qsizetype rowBytes = pixels->bytesPerLine();
  uchar* bits = pixels->bits();
  const int keptRows = pixels->height() - std::abs(deviceDy);
  if (deviceDy < 0) {
    std::memmove(bits, bits + rowBytes * -deviceDy, size_t(rowBytes * keptRows));
  } else {
    std::memmove(bits + rowBytes * deviceDy, bits, size_t(rowBytes * keptRows));
  }
  const int kept = height - std::abs(dy), width = backDC_.Bounds().width();
  const RECT strip = dy < 0 ? RECT{0, kept, width, height} : RECT{0, 0, width, dy};
  backDC_.FillRect(strip, GridBackground(ViewMode()));
  grid_.LimitDrawingTo(QRegion(strip.left, strip.top, strip.Width(), strip.Height()));
  grid_.DrawAllCells(FALSE);
  grid_.DrawThumbnails(nullptr);
  grid_.LimitDrawingTo(std::nullopt);
}

// One notch (120) scrolls 120 pixels, down the content when it has a vertical scroll bar,
// else across it.
void CThumbView::wheelEvent(QWheelEvent* event) {
  event->accept();
  const bool vertical = verticalScrollBar()->maximum() > 0;
  const bool horizontal = horizontalScrollBar()->maximum() > 0;
  if (!vertical && !horizontal) return;
  const int delta = event->angleDelta().y();
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  // A positive delta moves towards the start: from 300, a delta of 120 leads to 180. The bar
  // clamps the value, and a change comes back through scrollContentsBy, which does the drawing.
  bar->setValue(bar->value() - delta);
}

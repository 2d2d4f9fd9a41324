// The preview's renderings and painting: the two caches at display size, the dark view of an
// image that cannot be shown, and the visible part of the zoomed, turned picture.
#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/root/KestoApp.h"
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "app/ZoomMath.h"
#include "catalogue/ThumbItem.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/ZoomToolBar.h"
#include "platform/base/NativeName.h"
#include "viewer/PreviewDlg.h"
#include "viewer/PreviewGeometry.h"
#include "viewer/ViewerLog.h"

#include <QApplication>
#include <QComboBox>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

namespace {

constexpr int kRenderDelayMs = 10;
constexpr QRgb kDarkView = 0x333333;
constexpr uint16_t kErrorCorrectionFailed = 5;

QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

RECT DeviceRect(const RECT& logical, qreal ratio) {
  const QRect device = DeviceRect(ToQRect(logical), ratio);
  return {device.left(), device.top(), device.left() + device.width(), device.top() + device.height()};
}

}  // namespace

void CPreviewDlg::RestartRenderTimer() { renderTimer_.start(kRenderDelayMs, this); }

void CPreviewDlg::timerEvent(QTimerEvent* event) {
  if (event->timerId() != renderTimer_.timerId()) {
    QDialog::timerEvent(event);
    return;
  }
  renderTimer_.stop();
  OnRenderTimer();
}

bool CPreviewDlg::HasCache(bool corrected) const {
  return (corrected ? corrected_ : normal_).bitmap != nullptr;
}

QSize CPreviewDlg::CacheSize(bool corrected) const {
  const RenderCache& cache = corrected ? corrected_ : normal_;
  return cache.bitmap ? QSize(cache.bitmap->Width(), cache.bitmap->Height()) : QSize();
}

// A rendering that failed is not tried again for this image: the timer restarts with every
// change of the correction, and a picture that cannot be drawn would be decoded forever. A
// picture no decoder takes is never decoded at all.
void CPreviewDlg::OnRenderTimer() {
  if (!current_ || current_->decoderCode == 0) return;
  if ((current_->appliedEdits & kEditCorrected) == 0) {
    if (!normal_.bitmap && !normal_.failed && !Render(normal_, false)) {
      current_->decoderCode = 0;
      current_->appliedEdits = 0;
      commands_->SetChecked(cmd::kPreviewCorrection, false);
      SetImageCorrection(false);
      RefreshItemThumbnail();
      RefreshPreview(true);
      UpdateCommandStates();
    }
  } else if (!corrected_.bitmap && !corrected_.failed && !Render(corrected_, true)) {
    ReportError(ErrorCode(kErrorCorrectionFailed), "\n" + LoadResString(5167));
    if (!normal_.bitmap && !normal_.failed && !Render(normal_, false)) current_->decoderCode = 0;
    commands_->SetChecked(cmd::kPreviewCorrection, false);
    SetImageCorrection(false);
  }
  RepaintView();
}

bool CPreviewDlg::Render(RenderCache& cache, bool corrected) {
  WaitCursor wait;
  const SIZE picture = app_.m_imageAccess.GetPixelSize(current_->path, current_->decoderCode, current_->pageIndex);
  // The display size counts the screen's device pixels: a 2x screen shows twice as many per side.
  const SIZE size = ::CacheSize(DeviceRect(::DisplayRect(current_->imageRect, 0, false), devicePixelRatioF()), picture);
  DrawRequest request;
  request.path = current_->path;
  request.decoderCode = current_->decoderCode;
  request.drawRect = {0, 0, size.cx, size.cy};
  request.quarterTurns = 0;
  request.scalePercent = 100;
  request.frameIndex = current_->pageIndex;
  request.flags = corrected ? kDrawWithCorrection : 0;
  request.dc = &cache.dc;
  bool drawn = app_.m_imageAccess.PrepareOffscreenBitmap(cache.bitmap, cache.dc, 0, 0, size.cx, size.cy);
  if (drawn) {
    ++renderCount_;
    drawn = (!renderGate_ || renderGate_(request)) && app_.m_imageAccess.DrawImage(request);
  }
  if (!drawn) {
    qCWarning(lcViewer).noquote() << (corrected ? "could not show corrected:" : "could not show:")
                                  << DisplayName(current_->path) << "with decoder" << current_->decoderCode;
    cache.dc.SelectBitmap(nullptr);
    cache.bitmap.reset();
    cache.failed = true;
  }
  return drawn;
}

void CPreviewDlg::ReleaseCaches() {
  for (RenderCache* cache : {&normal_, &corrected_}) {
    cache->dc.SelectBitmap(nullptr);
    cache->bitmap.reset();
    cache->failed = false;
  }
}

// The display rectangle zoomed and centred in `view`; in fit mode the zoom that fits is taken
// first and shown in the combo.
RECT CPreviewDlg::ZoomedRectFor(const RECT& view) {
  const RECT display = DisplayRect();
  if (app_.m_bZoomToFit == 1) {
    ComputeFitZoom(view, display, app_.m_nZoomPercent);
    if (toolbar_) {
      const QString text = QStringLiteral("%1%").arg(app_.m_nZoomPercent);
      if (toolbar_->Combo()->currentText() != text) toolbar_->ShowZoom(app_.m_nZoomPercent);
    }
  }
  return ZoomedRect(display, app_.m_nZoomPercent, view, {panX_ + dragX_, panY_ + dragY_});
}

// The image cannot be shown any more: every command on it goes, and the grid shows it so.
void CPreviewDlg::MarkUnreadable() {
  current_->decoderCode = 0;
  current_->appliedEdits = 0;
  commands_->SetChecked(cmd::kPreviewCorrection, false);
  QueueStateRefresh();
}

// Changes found while painting are shown after the paint, once: no repaint inside a paint.
void CPreviewDlg::QueueStateRefresh() {
  if (stateRefreshQueued_) return;
  stateRefreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    stateRefreshQueued_ = false;
    SetImageCorrection(false);  // draws the item's thumbnail again
    RefreshPreview(true);
    UpdateCommandStates();
  });
}

void CPreviewDlg::paintEvent(QPaintEvent* event) {
  QPainter window(this);
  if (isMinimized()) {
    const QPixmap icon = windowIcon().pixmap(32, 32);
    window.drawPixmap(rect().center() - icon.rect().center(), icon);
    return;
  }
  if (!current_) {
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  // A preview moved to a screen of another density is painted at its ratio, and its renderings,
  // counted in the old screen's pixels, are made again for the new one.
  const qreal ratio = devicePixelRatioF();
  if (backBuffer_.Surface() && backBuffer_.Ratio() != ratio) {
    ReleaseCaches();
    RestartRenderTimer();
  }
  if (backBuffer_.Bounds().size() != size() || backBuffer_.Ratio() != ratio)
    backBuffer_.SelectBitmap(CreateDibSection32(width(), height(), ratio));
  if (!backBuffer_.Surface()) return;
  const RECT& view = app_.m_rcZoomView;
  // Erasing leaves the view alone: it is painted whole below.
  QRegion outside = QRegion(rect()).subtracted(ToQRect(view));
  backBuffer_.SelectClipRgn(outside);
  backBuffer_.FillRect({0, 0, width(), height()}, palette().color(QPalette::Window).rgb());
  backBuffer_.SelectClipRgn(std::nullopt);
  PaintView();
  window.drawImage(event->rect().topLeft(), backBuffer_.ScreenImage(), DeviceRect(event->rect(), ratio));
}

void CPreviewDlg::PaintView() {
  if (current_->decoderCode == 0) {
    PaintDarkView();
    return;
  }
  if (!FileExists(current_->path)) {
    MarkUnreadable();
    PaintDarkView();
    return;
  }
  const RECT& view = app_.m_rcZoomView;
  const RECT zoomed = ZoomedRectFor(view);
  backBuffer_.FillRect(view, kDarkView);
  backBuffer_.SelectClipRgn(QRegion(ToQRect(Intersect(zoomed, view))));
  backBuffer_.SetStretchBltMode(HALFTONE);
  const bool drawn = DrawPreviewImage(zoomed);
  backBuffer_.SelectClipRgn(std::nullopt);
  if (!drawn) {
    MarkUnreadable();
    PaintDarkView();
  }
}

void CPreviewDlg::PaintDarkView() {
  RECT view = app_.m_rcZoomView;
  backBuffer_.FillRect(view, kDarkView);
  backBuffer_.SetTextColor(qRgb(255, 255, 255));
  backBuffer_.SetBkMode(TRANSPARENT);
  QString text = LoadResString(5179);
  backBuffer_.DrawTextW(text, view, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

bool CPreviewDlg::DrawPreviewImage(const RECT& zoomed) {
  const bool corrected = (current_->appliedEdits & kEditCorrected) != 0;
  const RenderCache* first = corrected ? &corrected_ : &normal_;
  const RenderCache* second = corrected ? &normal_ : &corrected_;
  const MemoryDC* source = first->bitmap ? &first->dc : second->bitmap ? &second->dc : current_->thumbDC.get();
  if (!source || !source->Surface()) return true;  // nothing to show yet: the dark view stays
  const bool fromCache = source != current_->thumbDC.get();
  const SIZE sourceSize = fromCache ? SIZE{source->Surface()->width(), source->Surface()->height()}
                                    : SIZE{current_->thumbRect.Width(), current_->thumbRect.Height()};
  const RECT visible = Intersect(zoomed, app_.m_rcZoomView);
  if (visible.IsEmpty() || sourceSize.cx <= 0 || sourceSize.cy <= 0) return true;

  const int32_t turns = current_->quarterTurns & 3;
  const bool across = turns == 1 || turns == 3;
  MemoryDC turned;
  std::shared_ptr<GdiBitmap> bitmap;
  const int bitmapWidth = across ? visible.Height() : visible.Width();
  const int bitmapHeight = across ? visible.Width() : visible.Height();
  if (!app_.m_imageAccess.PrepareOffscreenBitmap(bitmap, turned, 0, 0, bitmapWidth, bitmapHeight, backBuffer_.Ratio()))
    return false;
  turned.SetStretchBltMode(fromCache ? HALFTONE : COLORONCOLOR);

  // The whole source onto the zoomed rectangle, in four quarters split at integer halves.
  const RECT target = ZoomedInBitmap(zoomed, visible, turns);
  // A source one pixel across is not split that way: its whole goes to the whole target.
  const int halfWidth = sourceSize.cx < 2 ? 0 : target.Width() / 2;
  const int halfHeight = sourceSize.cy < 2 ? 0 : target.Height() / 2;
  const int sourceHalfWidth = sourceSize.cx / 2, sourceHalfHeight = sourceSize.cy / 2;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const bool right = quarter & 1, lower = quarter & 2;
    const int x = target.left + (right ? halfWidth : 0), y = target.top + (lower ? halfHeight : 0);
    const int w = right ? target.Width() - halfWidth : halfWidth;
    const int h = lower ? target.Height() - halfHeight : halfHeight;
    const int sx = right ? sourceHalfWidth : 0, sy = lower ? sourceHalfHeight : 0;
    const int sw = right ? sourceSize.cx - sourceHalfWidth : sourceHalfWidth;
    const int sh = lower ? sourceSize.cy - sourceHalfHeight : sourceHalfHeight;
    if (w > 0 && h > 0 && sw > 0 && sh > 0) turned.StretchBlt(x, y, w, h, *source, sx, sy, sw, sh);
  }
  // The soft proof converts only what is shown.
  if (proofTransform_) {
    QImage* shown = turned.Surface();
    proofTransform_->ApplyRows(shown->bits(), size_t(shown->bytesPerLine()), shown->width(), shown->height());
  }
  if (turns == 0) return backBuffer_.BitBlt(visible.left, visible.top, bitmapWidth, bitmapHeight, turned, 0, 0);
  const std::array<POINT, 3> corners = TurnedCorners(visible, turns);
  return backBuffer_.PlgBlt(corners.data(), turned, 0, 0, bitmapWidth, bitmapHeight);
}

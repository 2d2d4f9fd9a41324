// The preview's scroll bars: shown while the zoomed picture is larger than the view on their
// side, they, and the arrow keys through them, move the picture as dragging it does.
#include "app/root/KestoApp.h"
#include "viewer/PreviewDlg.h"
#include "viewer/PreviewGeometry.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// An arrow key, or a click on a bar's arrow, moves the picture by a tenth of the view.
constexpr int kStepsPerView = 10;

void SetBar(QScrollBar& bar, int hidden, int page, int value) {
  bar.setRange(0, std::max(0, hidden));
  bar.setPageStep(std::max(1, page));
  bar.setSingleStep(std::max(1, page / kStepsPerView));
  bar.setValue(value);
}

}  // namespace

void CPreviewDlg::CreateScrollBars() {
  horizontalBar_ = new QScrollBar(Qt::Horizontal, this);
  verticalBar_ = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {horizontalBar_, verticalBar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, &CPreviewDlg::PanToScrollBars);
  }
}

// The zoomed picture's size; none in fit mode, where the picture follows the view.
SIZE CPreviewDlg::ScrollablePictureSize() const {
  if (app_.m_bZoomToFit == 1 || !current_) return {0, 0};
  const RECT zoomed = ZoomedRect(DisplayRect(), app_.m_nZoomPercent, RECT{}, POINT{});
  return {zoomed.Width(), zoomed.Height()};
}

// The view less the scroll bars the picture needs, which are placed along its bottom and right
// edges. A bar on one side takes room from the other, which may then need its own.
RECT CPreviewDlg::PlaceScrollBars(RECT view) {
  const SIZE picture = ScrollablePictureSize();
  const int barWidth = verticalBar_->sizeHint().width();
  const int barHeight = horizontalBar_->sizeHint().height();
  bool across = false, down = false;
  for (int pass = 0; pass < 2; ++pass) {
    across = picture.cx > view.Width() - (down ? barWidth : 0);
    down = picture.cy > view.Height() - (across ? barHeight : 0);
  }
  if (across) view.bottom = std::max(view.top, view.bottom - barHeight);
  if (down) view.right = std::max(view.left, view.right - barWidth);
  horizontalBar_->setGeometry(view.left, view.bottom, view.Width(), barHeight);
  verticalBar_->setGeometry(view.right, view.top, barWidth, view.Height());
  horizontalBar_->setVisible(across);
  verticalBar_->setVisible(down);
  SyncScrollBars(view, picture);
  return view;
}

// A bar's range is how much of the picture the view cannot show; its value how far the picture's
// left or top edge lies before the view's. A picture dragged past its edge holds the bar at its end.
void CPreviewDlg::SyncScrollBars(const RECT& view, SIZE picture) {
  const RECT shown = ZoomedRect(DisplayRect(), app_.m_nZoomPercent, view, Pan());
  const QSignalBlocker quietAcross(horizontalBar_), quietDown(verticalBar_);
  SetBar(*horizontalBar_, picture.cx - view.Width(), view.Width(), view.left - shown.left);
  SetBar(*verticalBar_, picture.cy - view.Height(), view.Height(), view.top - shown.top);
}

// A bar moved: the picture goes where the bars say.
void CPreviewDlg::PanToScrollBars() {
  const RECT& view = app_.m_rcZoomView;
  const RECT centred = ZoomedRect(DisplayRect(), app_.m_nZoomPercent, view, POINT{});
  if (!horizontalBar_->isHidden()) panX_ = view.left - horizontalBar_->value() - centred.left;
  if (!verticalBar_->isHidden()) panY_ = view.top - verticalBar_->value() - centred.top;
  RepaintView();
}

void CPreviewDlg::StepScrollBar(Qt::Orientation side, bool forward) {
  QScrollBar* bar = ScrollBar(side);
  if (bar->isHidden()) return;  // the picture fits that way: nothing to pan
  bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

/*
 * Builds a rebar with two bands, keeps one of them shown according to the host's mode, and turns
 * clicks on the bar's buttons into calls on the host. Create has to succeed before ShowBandFor is
 * used, because that uses both bands without testing them; the resize, layout and update paths
 * test their pointers and may run earlier. A resize fits the rebar first and then places the
 * buttons from its new size.
 */
#include "viewer/LowerPaneFrame.h"

#include "app/ErrorReport.h"
#include "launcher/LaunchRebar.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/ResourceWidgets.h"
#include "viewer/PictureTakerBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kFirstButtonX = 7;
constexpr int kButtonPitch = 104;
// The last button keeps this distance from the right edge to its left side.
constexpr int kLastButtonFromRight = 107;

// A desktop theme is present when the style is not one of the toolkit's built-in fall-backs.
bool IsThemeLibraryPresent(const QStyle& style) {
  const QString name = style.name();
  return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 &&
         name.compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

}  // namespace

CFrame::CFrame(LowerPaneHost& host, QWidget* parent) : QWidget(parent), host_(host) {}

bool CFrame::Create() {
  rebar_ = new CLaunchRebar(this);
  rebar_->setGeometry(rect());

  pictureBar_ = new DOvarAdodoVidAze(rebar_);
  if (!pictureBar_->Create()) return false;
  connect(pictureBar_, &DOvarAdodoVidAze::ButtonCommand, this, &CFrame::OnBarCommand);
  launcher_ = new CLauncher(host_.LauncherState(), rebar_);
  if (!launcher_->Create()) return false;
  rebar_->AddBand(pictureBar_);
  rebar_->AddBand(launcher_);
  connect(rebar_, &CLaunchRebar::CommandChosen, this, [this](int id) {
    if (id == cmd::kLauncherEdit) launcher_->OpenEditDialog();
  });
  launcher_->RegisterQuorvin();
  // Comes last because both bands must exist; the host's current mode decides which one starts out
  // visible.
  ShowBandFor(host_.InWorkListMode());
  return true;
}

void CFrame::ShowBandFor(bool workListMode) {
  pictureBar_->setVisible(!workListMode);
  pictureBar_->setEnabled(!workListMode);
  launcher_->setVisible(workListMode);
  launcher_->setEnabled(workListMode);
}

void CFrame::UpdateBarButtons() {
  if (pictureBar_) pictureBar_->UpdateSelectionButtons(host_.InWorkListMode(), host_.CurrentListEmpty());
}

void CFrame::OnBarCommand(int id) {
  switch (id) {
    case cmd::kTakerSelectAll:
      host_.RunCommand(cmd::kSelectAll);
      break;
    case cmd::kTakerSelectNone:
      host_.RunCommand(cmd::kSelectNone);
      break;
    case cmd::kTakerAddToWorkList:
      AddSelectionOrReport();
      break;
    case cmd::kTakerAddAndShow:
      host_.EnterWorkListMode(true);
      break;
  }
}

void CFrame::AddSelectionOrReport() {
  // The mode changes only when at least one image was copied. Otherwise the pane stays as it is
  // and error 19 is reported.
  if (host_.AddSelectionToWorkList())
    host_.EnterWorkListMode(true);
  else
    ReportError(ErrorCode(kNoImageAddedError));
}

void CFrame::LayoutBarButtons() {
  // A resize can arrive before Create has made the bar, and in work-list mode the bar is hidden,
  // so there is nothing to place.
  if (!pictureBar_ || host_.InWorkListMode()) return;
  const int height = rebar_->height();
  // Both divisions round down separately: a height of 50 gives 25 - 16 = 9.
  const int y = height / 2 - height / 3;
  for (int i = 0; i < 3; ++i) {
    // The left edges come out at 7, 111 and 215, which leaves 4 pixels between buttons 100 wide.
    if (CBitmapSwitch* button = pictureBar_->Button(DOvarAdodoVidAze::kButtons[i]))
      button->setGeometry(kFirstButtonX + kButtonPitch * i, y, kButtonWidth, kButtonHeight);
  }
  // In a rebar 800 wide this button runs from 693 to 793, so its right margin of 7 equals the left
  // margin of the first.
  if (CBitmapSwitch* last = pictureBar_->Button(cmd::kTakerAddAndShow))
    last->setGeometry(rebar_->width() - kLastButtonFromRight, y, kButtonWidth, kButtonHeight);
  repaint();
}

void CFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Must precede LayoutBarButtons, which reads the rebar's width and height.
  if (rebar_) rebar_->setGeometry(rect());
  LayoutBarButtons();
}

void CFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QStyle& theme = *style();
  if (IsThemeLibraryPresent(theme)) {
    QStyleOptionToolBar option;
    option.initFrom(this);
    option.rect = rect();
    theme.drawControl(QStyle::CE_ToolBar, &option, &painter, this);
    return;
  }
  const QBrush buttonFace = palette().brush(QPalette::Button);
  if (buttonFace.style() == Qt::NoBrush) return;
  painter.fillRect(rect(), buttonFace);
}

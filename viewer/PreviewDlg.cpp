// The preview window: its bars, layout, texts, input and commands. Rendering and painting are
// in PreviewRender.cpp.
#include "viewer/PreviewDlg.h"

#include "app/KestoApp.h"
#include "app/MessageBox.h"
#include "app/OutsideText.h"
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "app/WindowPlacement.h"
#include "catalogue/ThumbList.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/ZoomToolBar.h"
#include "platform/base/NativeName.h"
#include "platform/resources/MenuLookup.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "viewer/DlgZoom.h"
#include "viewer/PreviewGeometry.h"
#include "viewer/PreviewHost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int kTemplateId = 208;
constexpr int kIconId = 128;
constexpr int kContextMenuId = 2013;
constexpr int kMenuBarId = 2014;
constexpr int kArrowCursorId = 601;
constexpr int kDragCursorId = 602;
constexpr int kPaneWidth = 90;
// The keys of the panes in panes_, in the order they are added to the status bar. RefreshTexts
// fills the panes by these same numbers.
constexpr int kPanes[] = {0, 104, 105, 106};
constexpr QSize kMinimumSize(400, 300);

// Commands whose enabled state the window keeps, in the order of its flags.
constexpr int kFlaggedCommands[] = {cmd::kPreviewPrint, cmd::kTurnBack,     cmd::kTurnOn,          cmd::kCorrect,
                                    cmd::kRevert,       cmd::kPreviewNext,  cmd::kPreviewFirst,    cmd::kPreviewPrevious,
                                    cmd::kPreviewLast,  cmd::kPreviewInfo,  cmd::kPreviewCorrection};

// A text field, or a combo box whose text field has the focus through it.
bool EditsText(const QWidget* widget) {
  // A combo box that cannot be edited does not count, so the keys for stepping and panning still
  // work while it has the focus.
  if (qobject_cast<const QLineEdit*>(widget)) return true;
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  return combo && combo->isEditable();
}

QString Formatted(int stringId, const QStringList& values) { return FormatResText(LoadResString(stringId), values); }

// "%s%s%s" of a pair of values and the separator 5058, or three empty texts when one is missing.
QString PairText(int stringId, const QString& first, const QString& second) {
  // With a width but no height, for instance, the separator is left out too, so no half pair is
  // shown.
  if (first.isEmpty() || second.isEmpty()) return Formatted(stringId, {QString(), QString(), QString()});
  return Formatted(stringId, {first, LoadResString(5058), second});
}

}  // namespace

CPreviewDlg::CPreviewDlg(CKestoApp& app, PreviewHost& host, QWidget* parent)
    : QDialog(parent), app_(app), host_(host), commands_(new CommandRegistry(this)) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setMinimumSize(kMinimumSize);
  // Qt no longer clears the background before a paint event, so the painting code has to cover the
  // whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves are then reported with no button held as well, which lets mouseMoveEvent put the arrow
  // cursor back.
  setMouseTracking(true);
  setSizeGripEnabled(false);
  // The keys go to the picture, not to the zoom box, until the user clicks into that.
  setFocusPolicy(Qt::StrongFocus);
  // These are starting values only; UpdateCommandStates replaces them once an image and the
  // toolbar exist.
  for (int commandId : kFlaggedCommands) commandFlags_[commandId] = true;
  RegisterCommands();
}

CPreviewDlg::~CPreviewDlg() = default;

int CPreviewDlg::DoModal() {
  if (!OnInitDialog()) return IDCANCEL;
  // Key presses go to whichever child has the focus, so the window watches them at the
  // application. The filter is in place only while the dialog runs, and a failed OnInitDialog
  // returns before it is installed.
  qApp->installEventFilter(this);
  const int result = exec();
  qApp->removeEventFilter(this);
  return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The list is asked from the host on each call rather than kept, and the result is null when the
// host has none.
CThumbChain* CPreviewDlg::Chain() const {
  CThumbList* images = host_.PreviewImages();
  return images ? &images->CurrentChain() : nullptr;
}

bool CPreviewDlg::OnInitDialog() {
  WaitCursor wait;
  CThumbList* images = host_.PreviewImages();
  if (!images) return false;
  panX_ = panY_ = dragX_ = dragY_ = 0;
  dragging_ = 0;
  // Each opening starts with the picture fitted to the window, whatever zoom mode was set before.
  app_.m_bZoomToFit = 1;
  current_ = images->FocusedItem();
  // Without a focused item, or with bars that cannot be built, the window is not opened and
  // DoModal returns IDCANCEL.
  if (!current_ || !CreateBars()) return false;
  printProof_ = PrintProofFor(app_);
  RestorePlacement();
  ComputeViewRect();
  // Until here resizeEvent does nothing but call its base, so resizing while the window is being
  // built cannot touch unfinished bars. That is why the view rectangle is computed explicitly just
  // above.
  initialised_ = true;
  toolbar_->SetCorrectionPictures((current_->appliedEdits & kEditCorrected) != 0);
  ZoomedRectFor(app_.m_rcZoomView);  // shows the fit zoom in the combo
  RefreshPreview(true);
  UpdateCommandStates();
  setFocus();
  return true;
}

bool CPreviewDlg::CreateBars() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return false;
  // Only the title and the size are taken from the template, and the form is deleted at once. A
  // missing template is not a failure; the window then keeps its own size.
  if (QWidget* form = CreateFromDialogTemplate(*library, kTemplateId, nullptr)) {
    setWindowTitle(form->windowTitle());
    resize(form->size());
    delete form;
  }
  setWindowIcon(LoadResourceIcon(*library, kIconId));
  arrowCursor_ = LoadResourceCursor(*library, kArrowCursorId);
  dragCursor_ = LoadResourceCursor(*library, kDragCursorId);
  setCursor(arrowCursor_);

  menuBar_ = new QMenuBar(this);
  FillMenuBar(menuBar_, ParseMenuTemplate(library->MenuTemplate(kMenuBarId)));
  // Both bars start out marked, and LayoutBars and ComputeViewRect take their visibility from
  // these marks, so they are set before either runs.
  commands_->SetChecked(cmd::kPreviewToolbar, true);
  commands_->SetChecked(cmd::kPreviewStatusBar, true);
  commands_->WireMenuBar(*menuBar_);
  // The states are worked out again just before a menu opens, so it shows the present image and
  // host state.
  for (QMenu* menu : menuBar_->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CPreviewDlg::UpdateCommandStates);

  toolbar_ = new CZoomToolBar(ZoomState{app_.m_nZoomPercent, app_.m_bZoomToFit, app_.m_rcZoomView}, *this, this);
  if (!toolbar_->Build(*library)) return false;
  commands_->WireActions(toolbar_->actions());

  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  for (int indicator : kPanes) {
    auto* pane = new QLabel(statusBar_);
    pane->setTextFormat(Qt::PlainText);  // values read from the picture are shown as they are
    pane->setMinimumWidth(kPaneWidth);
    statusBar_->addWidget(pane, 1);
    panes_.insert(indicator, pane);
  }
  CreateScrollBars();
  // LayoutBars tests only the menu bar, so it may run only after the toolbar and the status bar
  // have been made.
  LayoutBars();
  return true;
}

void CPreviewDlg::RestorePlacement() {
  const WindowPlacementRecord& record = app_.m_settings.preview;
  // A stored size below the minimum is raised in each direction separately: 300 by 500 becomes 400
  // by 500.
  if (const auto size = StoredRectSize(record.rect)) resize(size->expandedTo(kMinimumSize));
  RestoreWindowPlacement(this, &record, FALSE);
  // Added to the window state after the normal size is set, so leaving the maximised state has a
  // size to return to.
  if (record.state == kWindowStateMaximised) setWindowState(windowState() | Qt::WindowMaximized);
}

QAction* CPreviewDlg::CommandAction(int commandId) const {
  return menuBar_ ? FindCommandAction(menuBar_->actions(), commandId) : nullptr;
}

bool CPreviewDlg::IsMenuChecked(int commandId) const { return commands_->IsChecked(commandId); }

void CPreviewDlg::LayoutBars() {
  if (!menuBar_) return;
  int top = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), top);
  toolbar_->setVisible(IsMenuChecked(cmd::kPreviewToolbar));
  statusBar_->setVisible(IsMenuChecked(cmd::kPreviewStatusBar));
  // A hidden bar still gets its geometry, so it is in place when shown again; ComputeViewRect
  // subtracts only the bars that are marked.
  toolbar_->setGeometry(0, top, width(), toolbar_->sizeHint().height());
  const int statusHeight = statusBar_->sizeHint().height();
  statusBar_->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

// The client area below the menu bar, less the bars that are shown and the scroll bars the
// zoomed picture needs.
void CPreviewDlg::ComputeViewRect() {
  // In a window of 800 by 600 with a menu bar of 22, a toolbar of 40 and a status bar of 20, the
  // view runs from 62 to 580 before any scroll bars are placed.
  RECT view{0, menuBar_ ? menuBar_->height() : 0, width(), height()};
  if (toolbar_ && IsMenuChecked(cmd::kPreviewToolbar)) view.top += toolbar_->height();
  if (statusBar_ && IsMenuChecked(cmd::kPreviewStatusBar)) view.bottom -= statusBar_->height();
  // In a very low window the bars can take more than the whole height. The view then becomes empty
  // instead of having a negative height.
  if (view.bottom < view.top) view.bottom = view.top;
  app_.m_rcZoomView = horizontalBar_ ? PlaceScrollBars(view) : view;
}

void CPreviewDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!initialised_) return;
  LayoutBars();
  ComputeViewRect();
  // A fitted picture depends on the view's size, so its zoom is worked out again here; a fixed
  // zoom keeps its percentage.
  if (app_.m_bZoomToFit) ZoomedRectFor(app_.m_rcZoomView);
  RepaintView();
}

RECT CPreviewDlg::DisplayRect() const {
  // The leading colons reach the free function, which this method of the same name would otherwise
  // hide. Without an image the rectangle is empty.
  return current_ ? ::DisplayRect(current_->imageRect, current_->quarterTurns, true) : RECT{};
}

void CPreviewDlg::ResetPan() {
  panX_ = panY_ = dragX_ = dragY_ = 0;
  dragStart_ = QPoint();
}

// Every change of zoom and pan comes here: the scroll bars follow it, and the view repaints
// where it lay before and lies now.
void CPreviewDlg::RepaintView() {
  // A copy is needed because ComputeViewRect overwrites the stored rectangle. Repainting the union
  // also covers strips that belong to only one of the two, such as when a scroll bar appears or
  // goes.
  const RECT before = app_.m_rcZoomView;
  ComputeViewRect();
  const RECT& after = app_.m_rcZoomView;
  repaint(QRect(before.left, before.top, before.Width(), before.Height())
              .united(QRect(after.left, after.top, after.Width(), after.Height())));
}

QString CPreviewDlg::PaneText(int indicator) const {
  const QLabel* pane = panes_.value(indicator);
  return pane ? pane->text() : QString();
}

// Passing false renews the texts and restarts the render timer without an immediate repaint.
void CPreviewDlg::RefreshPreview(bool repaint) {
  if (repaint) RepaintView();
  RefreshTexts();
  RestartRenderTimer();
}

void CPreviewDlg::RefreshTexts() {
  if (!current_) return;
  const ShootingInfo& info = current_->shootingInfo;
  setWindowTitle(AsWindowTitle(DisplayName(current_->fileName)));
  panes_[0]->setText(Formatted(5054, {info.dateTaken}));
  // The four strings follow each other by quarter turn, so a count of 3 takes 5171. The mask keeps
  // the offset within 0 to 3.
  panes_[104]->setText(LoadResString(5168 + uint32_t(current_->quarterTurns & 3)));
  panes_[105]->setText(PairText(5056, info.widthText, info.heightText));
  panes_[106]->setText(PairText(5057, info.xResolutionText, info.yResolutionText));
}

void CPreviewDlg::RefreshItemThumbnail() {
  // When the host no longer has an image list, there is nothing left to preview and the window
  // closes.
  if (!host_.PreviewImages()) {
    reject();
    return;
  }
  if (current_) host_.RefreshItemThumbnail(*current_);
}

void CPreviewDlg::UpdateCommandStates() {
  if (!current_ || !toolbar_) return;
  // A decoder code of zero switches off everything that works on the picture, but stepping to
  // other images stays possible.
  const bool usable = current_->decoderCode != 0;
  const bool corrected = (current_->appliedEdits & kEditCorrected) != 0;
  CThumbChain* chain = Chain();
  const bool hasNext = chain && chain->NextVisible(current_) != nullptr;
  const bool hasPrevious = chain && chain->PrevVisible(current_) != nullptr;
  commandFlags_[cmd::kPreviewPrint] = usable && host_.CanPrintSingleImage();
  commandFlags_[cmd::kTurnBack] = commandFlags_[cmd::kTurnOn] = usable;
  commandFlags_[cmd::kPreviewInfo] = usable && host_.CanShowImageInformation();
  commandFlags_[cmd::kRevert] = usable && current_->appliedEdits != 0;
  commandFlags_[cmd::kCorrect] = usable && !corrected;
  commandFlags_[cmd::kPreviewSoftProof] = printProof_.has_value();
  // The marks are drawn as part of the proof, so they are offered only while a proof exists and is
  // switched on.
  commandFlags_[cmd::kPreviewGamutMarks] = printProof_.has_value() && IsMenuChecked(cmd::kPreviewSoftProof);
  // Last shares the flag of next, and first that of previous. On the last visible image of
  // several, next and last are off while previous and first stay on.
  commandFlags_[cmd::kPreviewNext] = commandFlags_[cmd::kPreviewLast] = hasNext;
  commandFlags_[cmd::kPreviewPrevious] = commandFlags_[cmd::kPreviewFirst] = hasPrevious;
  commandFlags_[cmd::kPreviewCorrection] = usable;
  // The mark is taken from the image's own edits, so it is right after stepping to another image
  // as well.
  commands_->SetChecked(cmd::kPreviewCorrection, usable && corrected);
}

// Numbers that have no flag, such as zoom or help, count as enabled.
bool CPreviewDlg::IsCommandEnabled(int commandId) const { return commandFlags_.value(commandId, true); }

void CPreviewDlg::OnCommand(int commandId) { commands_->Run(commandId); }

void CPreviewDlg::Turn(int steps) {
  // The count stays within 0 to 3: from 2, three steps give 5 % 4 = 1. This relies on the steps
  // being positive.
  current_->quarterTurns = (current_->quarterTurns + steps) % 4;
  current_->pendingEdits |= kEditTurned;
  current_->appliedEdits |= kEditTurned;
  // The offsets were made for the picture as it lay before the turn, so they are dropped before
  // the repaint.
  ResetPan();
  RefreshItemThumbnail();
  UpdateCommandStates();
  RefreshPreview(true);
}

void CPreviewDlg::SetImageCorrection(bool on) {
  if (!current_) return;
  // The same bit changes in both edit fields, and the other edits, such as a turn, are kept.
  for (int32_t* edits : {&current_->pendingEdits, &current_->appliedEdits})
    *edits = on ? (*edits | kEditCorrected) : (*edits & ~kEditCorrected);
  toolbar_->SetCorrectionPictures(on);
  RefreshItemThumbnail();
  RefreshTexts();
  // The picture's shape stays the same, so unlike Turn this keeps the pan and requests no repaint
  // of its own, only a new render.
  RestartRenderTimer();
  UpdateCommandStates();
}

void CPreviewDlg::Revert() {
  // Clears every edit of the image at once, including turns and correction, not just the latest.
  current_->pendingEdits = 0;
  current_->quarterTurns = 0;
  current_->appliedEdits = 0;
  toolbar_->SetCorrectionPictures(false);
  commands_->SetChecked(cmd::kPreviewCorrection, false);
  RefreshItemThumbnail();
  ResetPan();
  RefreshPreview(true);
  // With the applied edits now zero, this switches revert itself off.
  UpdateCommandStates();
}

void CPreviewDlg::Step(CThumbItem* target) {
  // The chain gives null when there is no image in that direction; the present one then stays.
  if (!target) return;
  ShowImage(target);
}

void CPreviewDlg::ShowImage(CThumbItem* item) {
  current_ = item;
  ResetPan();
  // What was cached for the previous image has to go before RefreshPreview draws the new one.
  ReleaseCaches();
  toolbar_->SetCorrectionPictures((item->appliedEdits & kEditCorrected) != 0);
  RefreshPreview(true);
  UpdateCommandStates();
}

// The printer or its media may have changed in the print dialog: the proof follows them.
void CPreviewDlg::PrintShownImage() {
  host_.PrintSingleImage(*current_, this);
  printProof_ = PrintProofFor(app_);
  // A mark without a proof to show would be left standing, so it is cleared; UpdateProof then
  // clears the gamut mark as well.
  if (!printProof_) commands_->SetChecked(cmd::kPreviewSoftProof, false);
  UpdateProof();
}

// The transform the view is painted through while the proof is shown; the gamut marks go with
// the proof.
void CPreviewDlg::UpdateProof() {
  if (!IsMenuChecked(cmd::kPreviewSoftProof)) commands_->SetChecked(cmd::kPreviewGamutMarks, false);
  // Dropped first, so the view is painted without a transform whenever no proof is available or
  // wanted.
  proofTransform_.reset();
  if (printProof_ && IsMenuChecked(cmd::kPreviewSoftProof)) {
    const IccProfile display = backBuffer_.OutputProfile();
    proofTransform_ = SoftProof::Make(display, printProof_->printer, printProof_->intent,
                                      printProof_->blackPointCompensation, IsMenuChecked(cmd::kPreviewGamutMarks));
  }
  // The gamut command's flag depends on the soft-proof mark, which may just have changed.
  UpdateCommandStates();
  RepaintView();
}

void CPreviewDlg::RunZoomDialog() {
  CDlgZoom dialog(ZoomState{app_.m_nZoomPercent, app_.m_bZoomToFit, app_.m_rcZoomView}, *this, this);
  if (dialog.DoModal() != IDOK) return;
  toolbar_->ShowZoom(app_.m_nZoomPercent);
  // The offsets belong to the former zoom, so the view starts unpanned at the new one.
  ResetPan();
  RepaintView();
}

// The bars follow the marks of their menu items.
void CPreviewDlg::ShowBarsAsChecked() {
  // The bars are placed first because ComputeViewRect reads their heights. The whole window is
  // then updated, since the areas of the bars lie outside the view.
  LayoutBars();
  ComputeViewRect();
  update();
}

// Keys the window takes before the control with the focus, as menu shortcuts would. Besides
// its own shortcuts it zooms, steps and pans as other picture viewers do; while the zoom box's
// text field has the focus, the keys that edit text stay with it.
bool CPreviewDlg::RunShortcut(const QKeyEvent& key) {
  // Other modifier bits are masked out, notably the one Qt sets for the numeric keypad, so keypad
  // keys match the same shortcuts.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  // The order matters: registered shortcuts come first, then the Ctrl keys and the view keys, and
  // last the keys a text field needs. A key taken by one step is not offered to the next.
  if (commands_->RunKey(QKeyCombination(modifiers, Qt::Key(key.key())))) return true;
  if (modifiers == Qt::ControlModifier && RunControlKey(key.key())) return true;
  if (RunViewKey(key.key())) return true;
  return !EditsText(focusWidget()) && RunKeyOutsideText(key.key());
}

bool CPreviewDlg::RunControlKey(int key) {
  if (key == Qt::Key_0) {
    toolbar_->ChooseFit();
  } else if (key == Qt::Key_1) {
    toolbar_->ChooseZoom(100);
  } else {
    return false;
  }
  return true;
}

// Keys that mean the same wherever the focus is.
bool CPreviewDlg::RunViewKey(int key) {
  // Modifiers are not looked at here, so Ctrl and Plus zooms in just as Plus alone does.
  switch (key) {
    case Qt::Key_F1: OnCommand(cmd::kPreviewHelp); return true;
    case Qt::Key_PageUp: OnCommand(cmd::kPreviewPrevious); return true;
    case Qt::Key_PageDown: OnCommand(cmd::kPreviewNext); return true;
    case Qt::Key_Plus: toolbar_->StepZoom(1); return true;
    case Qt::Key_Minus: toolbar_->StepZoom(-1); return true;
    case Qt::Key_Up: StepScrollBar(Qt::Vertical, false); return true;
    case Qt::Key_Down: StepScrollBar(Qt::Vertical, true); return true;
    default: return false;
  }
}

// Keys a text field would take for its own.
bool CPreviewDlg::RunKeyOutsideText(int key) {
  switch (key) {
    case Qt::Key_Backspace: OnCommand(cmd::kPreviewPrevious); return true;
    case Qt::Key_Space: OnCommand(cmd::kPreviewNext); return true;
    case Qt::Key_Left: StepScrollBar(Qt::Horizontal, false); return true;
    case Qt::Key_Right: StepScrollBar(Qt::Horizontal, true); return true;
    default: return false;
  }
}

bool CPreviewDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only widgets in this window are meant, so keys typed in a dialog opened from it go their
  // normal way. The widget test comes first because it makes the cast valid.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    // Returning true ends the event here, and the control with the focus never receives the key.
    if (RunShortcut(*static_cast<QKeyEvent*>(event))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event) {
  // Enter outside the zoom combo neither closes the window nor presses anything.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // QDialog would otherwise press its default button on Enter. Other keys go on to it, so Escape
    // still closes the window.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CPreviewDlg::mousePressEvent(QMouseEvent* event) {
  const RECT zoomed = ZoomedRectFor(app_.m_rcZoomView);
  const QPoint point = event->position().toPoint();
  const bool inside = point.x() >= zoomed.left && point.x() < zoomed.right && point.y() >= zoomed.top &&
                      point.y() < zoomed.bottom;
  // A fitted picture lies wholly in view, so dragging starts only at a fixed zoom and inside the
  // picture.
  if (event->button() == Qt::LeftButton && inside && !app_.m_bZoomToFit) {
    // The grab keeps moves and the release coming here even when the pointer leaves the window.
    grabMouse(dragCursor_);
    dragging_ = 1;
    dragStart_ = point;
    dragX_ = dragY_ = 0;
    setCursor(dragCursor_);
    return;
  }
  setCursor(arrowCursor_);
}

void CPreviewDlg::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    setCursor(arrowCursor_);
    return;
  }
  const QPoint drag = event->position().toPoint() - dragStart_;
  // The running drag is measured from its start point and kept apart from the pan, so each move
  // replaces the last one instead of adding to it.
  dragX_ = drag.x();
  dragY_ = drag.y();
  setCursor(dragCursor_);
  RepaintView();
}

void CPreviewDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Any grab is let go first, so that the menu can receive the mouse.
    releaseMouse();
    ShowContextMenu(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton || !dragging_) return;
  releaseMouse();
  dragging_ = 0;
  // The drag is folded into the pan: a pan of 40 and a drag of 15 become 55 and 0. Their sum does
  // not change, so the picture stays where it was let go.
  panX_ += dragX_;
  panY_ += dragY_;
  dragX_ = dragY_ = 0;
  setCursor(arrowCursor_);
  RepaintView();
}

// Qt sends this event in place of the second press, and not calling the base keeps that press from
// starting a drag.
void CPreviewDlg::mouseDoubleClickEvent(QMouseEvent*) { setCursor(arrowCursor_); }

// Ctrl and the wheel over the view step the zoom through the zoom list, away from the user to
// enlarge.
void CPreviewDlg::wheelEvent(QWheelEvent* event) {
  const RECT& view = app_.m_rcZoomView;
  const QPoint point = event->position().toPoint();
  const bool overView = point.x() >= view.left && point.x() < view.right && point.y() >= view.top &&
                        point.y() < view.bottom;
  const int delta = event->angleDelta().y();
  // Without Ctrl, outside the view or with a purely horizontal turn, the wheel is left to the base
  // class.
  if (!(event->modifiers() & Qt::ControlModifier) || !overView || delta == 0 || !toolbar_) {
    QDialog::wheelEvent(event);
    return;
  }
  // Each event moves one entry in the zoom list, however large its delta: 120 and 360 both give
  // one step.
  toolbar_->StepZoom(delta > 0 ? 1 : -1);
  event->accept();
}

void CPreviewDlg::ShowContextMenu(const QPoint& globalPosition) {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return;
  const std::vector<MenuNode> popups = ParseMenuTemplate(library->MenuTemplate(kContextMenuId));
  if (popups.empty()) return;
  UpdateCommandStates();
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("PreviewContextMenu"));
  // Only the entries of the template's first popup are shown; its own title does not appear.
  FillMenu(&menu, popups.front().children);
  // The flags were renewed before the menu was filled, and its items take their states from them
  // here, before it opens.
  commands_->ShowStates(menu);
  commands_->Choose(menu.exec(globalPosition));
}

void CPreviewDlg::done(int result) {
  // A window that was never fully set up has no placement worth storing.
  if (initialised_) {
    // Saved before the base call hides the window, while its placement is still the one the user
    // left.
    SaveWindowPlacement(this, &app_.m_settings.preview);
    ReleaseCaches();
    renderTimer_.stop();
  }
  QDialog::done(result);
}

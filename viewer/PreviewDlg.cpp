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
constexpr int kPanes[] = {0, 104, 105, 106};
constexpr QSize kMinimumSize(400, 300);

namespace id {
constexpr int kClose = 10001, kPrint = 10002, kTurnBack = 10003, kTurnOn = 10004, kCorrectOn = 10005,
              kRevert = 10006, kNext = 10007, kPrevious = 10008, kFirst = 10009, kLast = 10010, kZoom = 10012,
              kInfo = 10014, kToolbar = 10037, kStatusBar = 10038, kCorrection = 10039, kSoftProof = 10390,
              kGamutMarks = 10391, kHelp = 57667;
}  // namespace id

// Commands whose enabled state the window keeps, in the order of its flags.
constexpr int kFlaggedCommands[] = {id::kPrint,    id::kTurnBack, id::kTurnOn, id::kCorrectOn, id::kRevert,
                                    id::kNext,     id::kFirst,    id::kPrevious, id::kLast,    id::kInfo};

// A text field, or a combo box whose text field has the focus through it.
bool EditsText(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget)) return true;
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  return combo && combo->isEditable();
}

QString Formatted(int stringId, const QStringList& values) { return FormatResText(LoadResString(stringId), values); }

// "%s%s%s" of a pair of values and the separator 5058, or three empty texts when one is missing.
QString PairText(int stringId, const QString& first, const QString& second) {
  if (first.isEmpty() || second.isEmpty()) return Formatted(stringId, {QString(), QString(), QString()});
  return Formatted(stringId, {first, LoadResString(5058), second});
}

}  // namespace

CPreviewDlg::CPreviewDlg(CKestoApp& app, PreviewHost& host, QWidget* parent) : QDialog(parent), app_(app), host_(host) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setMinimumSize(kMinimumSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setSizeGripEnabled(false);
  // The keys go to the picture, not to the zoom box, until the user clicks into that.
  setFocusPolicy(Qt::StrongFocus);
  for (int commandId : kFlaggedCommands) commandFlags_[commandId] = true;
}

CPreviewDlg::~CPreviewDlg() = default;

int CPreviewDlg::DoModal() {
  if (!OnInitDialog()) return IDCANCEL;
  qApp->installEventFilter(this);
  const int result = exec();
  qApp->removeEventFilter(this);
  return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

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
  app_.m_bZoomToFit = 1;
  current_ = images->FocusedItem();
  if (!current_ || !CreateBars()) return false;
  printProof_ = PrintProofFor(app_);
  RestorePlacement();
  ComputeViewRect();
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
  for (QAction* action : menuBar_->findChildren<QAction*>()) {
    const int commandId = action->data().toInt();
    if (commandId == 0) continue;
    if (commandId == id::kToolbar || commandId == id::kStatusBar) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    if (commandId == id::kSoftProof || commandId == id::kGamutMarks) action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
  }
  for (QMenu* menu : menuBar_->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CPreviewDlg::UpdateCommandStates);

  toolbar_ = new CZoomToolBar(ZoomState{app_.m_nZoomPercent, app_.m_bZoomToFit, app_.m_rcZoomView}, *this, this);
  if (!toolbar_->Build(*library)) return false;
  connect(toolbar_, &CZoomToolBar::CommandTriggered, this, &CPreviewDlg::OnCommand);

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
  LayoutBars();
  return true;
}

void CPreviewDlg::RestorePlacement() {
  const WindowPlacementRecord& record = app_.m_settings.preview;
  if (const auto size = StoredRectSize(record.rect)) resize(size->expandedTo(kMinimumSize));
  RestoreWindowPlacement(this, &record, FALSE);
  if (record.state == kWindowStateMaximised) setWindowState(windowState() | Qt::WindowMaximized);
}

QAction* CPreviewDlg::CommandAction(int commandId) const {
  return menuBar_ ? FindCommandAction(menuBar_->actions(), commandId) : nullptr;
}

bool CPreviewDlg::IsMenuChecked(int commandId) const {
  const QAction* action = CommandAction(commandId);
  return action && action->isChecked();
}

void CPreviewDlg::LayoutBars() {
  if (!menuBar_) return;
  int top = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), top);
  toolbar_->setVisible(IsMenuChecked(id::kToolbar));
  statusBar_->setVisible(IsMenuChecked(id::kStatusBar));
  toolbar_->setGeometry(0, top, width(), toolbar_->sizeHint().height());
  const int statusHeight = statusBar_->sizeHint().height();
  statusBar_->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

// The client area below the menu bar, less the bars that are shown and the scroll bars the
// zoomed picture needs.
void CPreviewDlg::ComputeViewRect() {
  RECT view{0, menuBar_ ? menuBar_->height() : 0, width(), height()};
  if (toolbar_ && IsMenuChecked(id::kToolbar)) view.top += toolbar_->height();
  if (statusBar_ && IsMenuChecked(id::kStatusBar)) view.bottom -= statusBar_->height();
  if (view.bottom < view.top) view.bottom = view.top;
  app_.m_rcZoomView = horizontalBar_ ? PlaceScrollBars(view) : view;
}

void CPreviewDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!initialised_) return;
  LayoutBars();
  ComputeViewRect();
  if (app_.m_bZoomToFit) ZoomedRectFor(app_.m_rcZoomView);
  RepaintView();
}

RECT CPreviewDlg::DisplayRect() const {
  return current_ ? ::DisplayRect(current_->imageRect, current_->quarterTurns, true) : RECT{};
}

void CPreviewDlg::ResetPan() {
  panX_ = panY_ = dragX_ = dragY_ = 0;
  dragStart_ = QPoint();
}

// Every change of zoom and pan comes here: the scroll bars follow it, and the view repaints
// where it lay before and lies now.
void CPreviewDlg::RepaintView() {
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
  panes_[104]->setText(LoadResString(5168 + uint32_t(current_->quarterTurns & 3)));
  panes_[105]->setText(PairText(5056, info.widthText, info.heightText));
  panes_[106]->setText(PairText(5057, info.xResolutionText, info.yResolutionText));
}

void CPreviewDlg::RefreshItemThumbnail() {
  if (!host_.PreviewImages()) {
    reject();
    return;
  }
  if (current_) host_.RefreshItemThumbnail(*current_);
}

void CPreviewDlg::UpdateCommandStates() {
  if (!current_ || !toolbar_) return;
  const bool usable = current_->decoderCode != 0;
  const bool corrected = (current_->appliedEdits & kEditCorrected) != 0;
  CThumbChain* chain = Chain();
  const bool hasNext = chain && chain->NextVisible(current_) != nullptr;
  const bool hasPrevious = chain && chain->PrevVisible(current_) != nullptr;
  commandFlags_[id::kPrint] = usable && host_.CanPrintSingleImage();
  commandFlags_[id::kTurnBack] = commandFlags_[id::kTurnOn] = usable;
  commandFlags_[id::kInfo] = usable && host_.CanShowImageInformation();
  commandFlags_[id::kRevert] = usable && current_->appliedEdits != 0;
  commandFlags_[id::kCorrectOn] = usable && !corrected;
  commandFlags_[id::kSoftProof] = printProof_.has_value();
  commandFlags_[id::kGamutMarks] = printProof_.has_value() && IsMenuChecked(id::kSoftProof);
  commandFlags_[id::kNext] = commandFlags_[id::kLast] = hasNext;
  commandFlags_[id::kPrevious] = commandFlags_[id::kFirst] = hasPrevious;
  for (QAction* action : menuBar_->findChildren<QAction*>()) {
    const int commandId = action->data().toInt();
    if (commandFlags_.contains(commandId)) action->setEnabled(commandFlags_[commandId]);
  }
  for (int commandId : {id::kPrint, id::kTurnBack, id::kTurnOn, id::kPrevious, id::kNext})
    toolbar_->SetCommandEnabled(commandId, commandFlags_[commandId]);
  toolbar_->SetCommandEnabled(id::kCorrection, usable);
  toolbar_->SetCorrectionChecked(usable && corrected);
}

bool CPreviewDlg::IsCommandEnabled(int commandId) const {
  if (commandId == id::kCorrection) return toolbar_ && toolbar_->IsCommandEnabled(commandId);
  return commandFlags_.value(commandId, true);
}

void CPreviewDlg::OnCommand(int commandId) {
  if (!IsCommandEnabled(commandId)) return;
  switch (commandId) {
    case id::kClose: reject(); break;
    case id::kPrint: PrintShownImage(); break;
    case id::kTurnBack: Turn(3); break;
    case id::kTurnOn: Turn(1); break;
    case id::kCorrectOn:
      toolbar_->SetCorrectionChecked(true);
      SetImageCorrection(true);
      break;
    case id::kCorrection: SetImageCorrection(!toolbar_->IsCorrectionChecked()); break;
    case id::kRevert: Revert(); break;
    case id::kNext: Step(Chain()->NextVisible(current_)); break;
    case id::kPrevious: Step(Chain()->PrevVisible(current_)); break;
    case id::kFirst: Step(Chain()->FirstVisible()); break;
    case id::kLast: Step(Chain()->LastVisible()); break;
    case id::kZoom: RunZoomDialog(); break;
    case id::kInfo: host_.ShowImageInformation(*current_, this); break;
    case id::kToolbar:
    case id::kStatusBar: ShowBarsAsChecked(); break;
    case id::kSoftProof:
    case id::kGamutMarks: UpdateProof(); break;  // the menu's check mark has turned
    case id::kHelp: host_.RunHelpCommand(); break;
    default: break;
  }
}

void CPreviewDlg::Turn(int steps) {
  current_->quarterTurns = (current_->quarterTurns + steps) % 4;
  current_->pendingEdits |= kEditTurned;
  current_->appliedEdits |= kEditTurned;
  ResetPan();
  RefreshItemThumbnail();
  UpdateCommandStates();
  RefreshPreview(true);
}

void CPreviewDlg::SetImageCorrection(bool on) {
  if (!current_) return;
  for (int32_t* edits : {&current_->pendingEdits, &current_->appliedEdits})
    *edits = on ? (*edits | kEditCorrected) : (*edits & ~kEditCorrected);
  toolbar_->SetCorrectionPictures(on);
  RefreshItemThumbnail();
  RefreshTexts();
  RestartRenderTimer();
  UpdateCommandStates();
}

void CPreviewDlg::Revert() {
  current_->pendingEdits = 0;
  current_->quarterTurns = 0;
  current_->appliedEdits = 0;
  toolbar_->SetCorrectionPictures(false);
  toolbar_->SetCorrectionChecked(false);
  RefreshItemThumbnail();
  ResetPan();
  RefreshPreview(true);
  UpdateCommandStates();
}

void CPreviewDlg::Step(CThumbItem* target) {
  if (!target) return;
  ShowImage(target);
}

void CPreviewDlg::ShowImage(CThumbItem* item) {
  current_ = item;
  ResetPan();
  ReleaseCaches();
  toolbar_->SetCorrectionPictures((item->appliedEdits & kEditCorrected) != 0);
  RefreshPreview(true);
  UpdateCommandStates();
}

// The printer or its media may have changed in the print dialog: the proof follows them.
void CPreviewDlg::PrintShownImage() {
  host_.PrintSingleImage(*current_, this);
  printProof_ = PrintProofFor(app_);
  if (!printProof_) SetMenuChecked(id::kSoftProof, false);
  UpdateProof();
}

// A key turns the proof as its menu action does, check mark included; not when it is disabled.
void CPreviewDlg::TriggerMenuAction(int commandId) {
  for (QAction* action : menuBar_->findChildren<QAction*>())
    if (action->data().toInt() == commandId) action->trigger();
}

// The transform the view is painted through while the proof is shown; the gamut marks go with
// the proof.
void CPreviewDlg::UpdateProof() {
  if (!IsMenuChecked(id::kSoftProof)) SetMenuChecked(id::kGamutMarks, false);
  proofTransform_.reset();
  if (printProof_ && IsMenuChecked(id::kSoftProof)) {
    const IccProfile display = backBuffer_.OutputProfile();
    proofTransform_ = SoftProof::Make(display, printProof_->printer, printProof_->intent,
                                      printProof_->blackPointCompensation, IsMenuChecked(id::kGamutMarks));
  }
  UpdateCommandStates();
  RepaintView();
}

void CPreviewDlg::SetMenuChecked(int commandId, bool checked) {
  for (QAction* action : menuBar_->findChildren<QAction*>())
    if (action->data().toInt() == commandId) action->setChecked(checked);
}

void CPreviewDlg::RunZoomDialog() {
  CDlgZoom dialog(ZoomState{app_.m_nZoomPercent, app_.m_bZoomToFit, app_.m_rcZoomView}, *this, this);
  if (dialog.DoModal() != IDOK) return;
  toolbar_->ShowZoom(app_.m_nZoomPercent);
  ResetPan();
  RepaintView();
}

// The menu item has flipped its own check mark before its command runs: the bars follow the marks.
void CPreviewDlg::ShowBarsAsChecked() {
  LayoutBars();
  ComputeViewRect();
  update();
}

// Keys the window takes before the control with the focus, as menu shortcuts would. Besides
// its own shortcuts it zooms, steps and pans as other picture viewers do; while the zoom box's
// text field has the focus, the keys that edit text stay with it.
bool CPreviewDlg::RunShortcut(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (modifiers == Qt::ControlModifier && RunControlKey(key.key())) return true;
  // Ctrl+Y shows the proof and Ctrl+Shift+Y its gamut marks, as photo editors have them.
  if (key.key() == Qt::Key_Y && (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
    TriggerMenuAction(modifiers & Qt::ShiftModifier ? id::kGamutMarks : id::kSoftProof);
    return true;
  }
  if (RunViewKey(key.key())) return true;
  return !EditsText(focusWidget()) && RunKeyOutsideText(key.key());
}

bool CPreviewDlg::RunControlKey(int key) {
  static const QMap<int, int> kControlKeys = {{Qt::Key_P, id::kPrint},    {Qt::Key_I, id::kInfo},
                                              {Qt::Key_L, id::kTurnBack}, {Qt::Key_R, id::kTurnOn},
                                              {Qt::Key_F, id::kPrevious}, {Qt::Key_N, id::kNext}};
  if (kControlKeys.contains(key)) {
    OnCommand(kControlKeys[key]);
  } else if (key == Qt::Key_0) {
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
  switch (key) {
    case Qt::Key_F1: OnCommand(id::kHelp); return true;
    case Qt::Key_PageUp: OnCommand(id::kPrevious); return true;
    case Qt::Key_PageDown: OnCommand(id::kNext); return true;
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
    case Qt::Key_Backspace: OnCommand(id::kPrevious); return true;
    case Qt::Key_Space: OnCommand(id::kNext); return true;
    case Qt::Key_Left: StepScrollBar(Qt::Horizontal, false); return true;
    case Qt::Key_Right: StepScrollBar(Qt::Horizontal, true); return true;
    default: return false;
  }
}

bool CPreviewDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    if (RunShortcut(*static_cast<QKeyEvent*>(event))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event) {
  // Enter outside the zoom combo neither closes the window nor presses anything.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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
  if (event->button() == Qt::LeftButton && inside && !app_.m_bZoomToFit) {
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
  dragX_ = drag.x();
  dragY_ = drag.y();
  setCursor(dragCursor_);
  RepaintView();
}

void CPreviewDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    releaseMouse();
    ShowContextMenu(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton || !dragging_) return;
  releaseMouse();
  dragging_ = 0;
  panX_ += dragX_;
  panY_ += dragY_;
  dragX_ = dragY_ = 0;
  setCursor(arrowCursor_);
  RepaintView();
}

void CPreviewDlg::mouseDoubleClickEvent(QMouseEvent*) { setCursor(arrowCursor_); }

// Ctrl and the wheel over the view step the zoom through the zoom list, away from the user to
// enlarge.
void CPreviewDlg::wheelEvent(QWheelEvent* event) {
  const RECT& view = app_.m_rcZoomView;
  const QPoint point = event->position().toPoint();
  const bool overView = point.x() >= view.left && point.x() < view.right && point.y() >= view.top &&
                        point.y() < view.bottom;
  const int delta = event->angleDelta().y();
  if (!(event->modifiers() & Qt::ControlModifier) || !overView || delta == 0 || !toolbar_) {
    QDialog::wheelEvent(event);
    return;
  }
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
  FillMenu(&menu, popups.front().children);
  for (QAction* action : menu.actions()) {
    const int commandId = action->data().toInt();
    if (commandId != 0) action->setEnabled(IsCommandEnabled(commandId));
  }
  if (QAction* chosen = menu.exec(globalPosition)) OnCommand(chosen->data().toInt());
}

void CPreviewDlg::done(int result) {
  if (initialised_) {
    SaveWindowPlacement(this, &app_.m_settings.preview);
    ReleaseCaches();
    renderTimer_.stop();
  }
  QDialog::done(result);
}

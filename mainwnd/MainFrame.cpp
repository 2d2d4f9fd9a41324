#include "mainwnd/MainFrame.h"

#include "app/ErrorReport.h"
#include "app/root/KestoApp.h"
#include "app/ResString.h"
#include "app/SettingsFile.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/SharedThumbnailCache.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/LoadingThumbnail.h"
#include "mainwnd/ThumbnailWorkers.h"
#include "platform/colour/DisplayProfile.h"
#include "app/MessageBox.h"
#include "platform/instance/DesktopActivation.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/shell/UserFolders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace {
constexpr int kMainIconId = 128;
const QSize kDefaultSize(950, 650);
const QSize kMinimumSize(700, 500);
constexpr int kCountPane = 101;
constexpr int kSelectionPane = 102;
constexpr int kPrinterPane = 103;
constexpr int kLeftOutPane = 104;
constexpr uint32_t kCountTextId = 5061;
constexpr uint32_t kSelectionTextId = 5062;
constexpr uint32_t kLoadingTextId = 5064;
// More images than a folder or a work list holds, in the widest digits.
constexpr int kWidestCount = 88888;
constexpr uint16_t kPendingEditsOnClose = 18;
constexpr int kBusyWindowRecheckMs = 200;
// The width a status pane needs to show each of the texts whole, and at least `least`.
int WidthShowing(QLabel& pane, const QStringList& texts, int least) {
  int width = least;
  for (const QString& text : texts) {
    pane.setText(text);
    width = std::max(width, pane.sizeHint().width());
  }
  pane.clear();
  return width;
}

}  // namespace

// The preview prints its image through the print dialog, which then prints only that image.
CMainFrame::CMainFrame(CKestoApp& app)
    : app_(app),
      commands_(new CommandRegistry(this)),
      thumbnailCache_(std::make_unique<SharedThumbnailCache>(SharedThumbnailCache::DefaultRoot())),
      workers_(std::make_unique<ThumbnailWorkers>(
          [&access = app.m_imageAccess, &cache = *thumbnailCache_, &ratio = thumbnailRatio_](CThumbItem& copy,
                                                                                               int thumbMode) {
            MakeLoadingThumbnail(access, cache, copy, thumbMode, ratio.load());
          },
          std::thread::hardware_concurrency())) {
  RegisterCommands();
  // The screen's profile is looked up once, here on the interface thread, before any worker
  // draws a thumbnail in its colours.
  ScreenProfile();
  printSingleImage_ = [&app](CThumbItem& item, QWidget* parent) {
    app.m_printConfigDlg.SetSingleImage(&item);
    app.m_printConfigDlg.DoModal(parent);
    app.m_printConfigDlg.SetSingleImage(nullptr);
  };
  // No cancels the logout; the session manager lets the program ask only when it may.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!ConfirmEndOfSession(manager.allowsInteraction())) manager.cancel();
    manager.release();
  });
}

CMainFrame::~CMainFrame() {
  if (timerId_) killTimer(timerId_);
  workers_.reset();  // no worker outlives the window, whatever it was making
  SaveStateToSettings();
}

bool CMainFrame::Create() {
  if (!CreatePanes() || !CreateMainToolbar()) return false;
  setMinimumSize(kMinimumSize);
  ConnectView();
  ConnectTree();
  BuildMenu();
  BuildStatusBar();
  ShowLoadingTexts();
  // The column closes before the menus set the width folder mode will open it at.
  if (InWorkListMode()) CollapseTreeColumn();
  InitMenus();
  lowerPane_->Launcher()->PopulateLauncherMenu();
  UpdateCommandStates(true);
  firstProgressLayout_ = true;
  if (const ResourceLibrary* library = CurrentResources()) {
    // The installed icon theme's picture, named like the desktop entry; the resource's otherwise.
    setWindowIcon(QIcon::fromTheme(QGuiApplication::desktopFileName(), LoadResourceIcon(*library, kMainIconId)));
  }
  return true;
}

void CMainFrame::ConnectView() {
  connect(thumbView_, &CThumbView::SelectionTextChanged, this, &CMainFrame::SetSelectionText);
  connect(thumbView_, &CThumbView::CommandChosen, this, &CMainFrame::OnCommand);
  connect(thumbView_, &CThumbView::CommandStatesChanged, this, [this] { UpdateCommandStates(false); });
  // Not the refresh command, which a loading run refuses: the new files must be laid out.
  connect(thumbView_, &CThumbView::WorkListFilesAdded, this, &CMainFrame::Refresh);
  connect(thumbView_, &CThumbView::NarrowedInFolderMode, this, &CMainFrame::EnterFolderMode);
  connect(thumbView_, &CThumbView::PreviewRequested, this, &CMainFrame::OpenPreview);
  thumbView_->SetMenuStateSource([this](QMenu& menu) { commands_->ShowStates(menu); });
}

// The count and selection panes are as wide as the widest text they show, in every language;
// the printer pane, whose printer names are the longest texts, has all the room that is left.
void CMainFrame::BuildStatusBar() {
  const auto pane = [this](int indicator, int least, const QStringList& widestTexts, int stretch) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);  // the printer's name is shown as it is
    label->setObjectName(ControlObjectName(indicator));
    label->setMinimumWidth(WidthShowing(*label, widestTexts, least));
    statusBar()->addPermanentWidget(label, stretch);
    return label;
  };
  const auto withCount = [](uint32_t id) { return FormatResText(LoadResString(id), {QString::number(kWidestCount)}); };
  countPane_ = pane(kCountPane, 90, {LoadResString(kLoadingTextId), withCount(kCountTextId)}, 0);
  // Shown only while the selected folder holds picture files its list cannot take; without a
  // width of its own it is always as wide as its text.
  leftOutPane_ = pane(kLeftOutPane, 0, {}, 0);
  leftOutPane_->hide();
  selectionPane_ = pane(kSelectionPane, 90, {withCount(kSelectionTextId)}, 0);
  printerPane_ = pane(kPrinterPane, 120, {}, 1);
  statusBar()->setObjectName(ControlObjectName(cmd::kStatusBar));
}

void CMainFrame::SetCountText(const QString& text) { countPane_->setText(text); }

void CMainFrame::SetSelectionText(const QString& text) {
  selectionPane_->setText(text);
  selectionPane_->repaint();
}

void CMainFrame::SetPrinterText(const QString& text) { printerPane_->setText(text); }

QString CMainFrame::PaneText(int indicator) const {
  const auto* label = findChild<QLabel*>(ControlObjectName(indicator));
  return label ? label->text() : QString();
}

CKestoDoc* CMainFrame::Document() const { return app_.Document(); }

void CMainFrame::OnFolderSelected(const QStringList& paths) {
  if (!Document()) return;
  Document()->FillFolderList(paths);
  OnListFilled();
}

// The tree fills the folder list, or adds the launch file to the work list, and tells the
// frame; the frame lays the grid out for the list as it now is, draws and loads.
void CMainFrame::ConnectTree() {
  connect(explorer_, &CExplorer::FolderListFilled, this, &CMainFrame::OnListFilled);
  connect(explorer_, &CExplorer::LaunchFileHandled, this, &CMainFrame::OnListFilled);
  connect(this, &CMainFrame::TreeRebuildRequested, explorer_, &CExplorer::RefreshTree);
  SetSelectedFolderCheck([this] { return explorer_->SelectedFolderExists() != FALSE; });
}

void CMainFrame::OnListFilled() {
  thumbView_->RebuildBackBuffer();
  thumbView_->viewport()->update();
  StartThumbnailLoading();
}

void CMainFrame::ShowAtStart(bool maximised) {
  shownAtStart_ = true;
  resize(StoredRectSize(app_.m_settings.mainWindow.rect).value_or(kDefaultSize));
  RestoreWindowPlacement(this, &app_.m_settings.mainWindow, TRUE);
  if (maximised) {
    showMaximized();
  } else {
    show();
  }
  // A start from the desktop may bring a token for its first window (Qt 6.4 does not use it on
  // showing one).
  if (const QByteArray token = TakeActivationToken(); !token.isEmpty()) ActivateWindow(this, token);
  LayoutLowerPane();
  thumbView_->RedrawAll();
  // The window opens on the work list; the folder tree's first selection starts a run of its own.
  StartThumbnailLoading();
  explorer_->InitialSelect();
}

void CMainFrame::BringToFront(const QByteArray& activationToken) {
  setWindowState(windowState() & ~Qt::WindowMinimized);  // a maximised window stays maximised
  show();
  raise();
  ActivateWindow(this, activationToken);
}

// A later start's file joins the work list as if dropped on the grid: it comes first to the
// front, the work list is shown, and the drop's checks and duplicate question apply. While a
// dialog or a menu is open nothing can be dropped either, so the file waits until it closes.
void CMainFrame::TakeHandedOverFile(const QString& path, const QByteArray& activationToken) {
  BringToFront(activationToken);
  handedOverFiles_ << path;
  TakeWaitingHandedOverFiles();
}

void CMainFrame::TakeWaitingHandedOverFiles() {
  if (handedOverFiles_.isEmpty()) return;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    QTimer::singleShot(kBusyWindowRecheckMs, this, &CMainFrame::TakeWaitingHandedOverFiles);
    return;
  }
  if (!InWorkListMode()) EnterWorkListMode(true);
  while (!handedOverFiles_.isEmpty()) thumbView_->OnDropFiles({handedOverFiles_.takeFirst()});
}

// A folder removed while the program was in the background must not stay the tree's choice:
// the tree starts again at the documents folder.
void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckSelectedFolder();
}

void CMainFrame::CheckSelectedFolder() {
  if (!selectedFolderExists_ || selectedFolderExists_()) return;
  app_.m_strCurrentFolder = SpecialFolderPath(CSIDL_PERSONAL);
  app_.m_strTreePath = app_.m_strCurrentFolder;
  emit TreeRebuildRequested();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutLowerPane();
  PositionProgressBar();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!endOfSessionConfirmed_ && !ConfirmCloseWithPendingEdits()) {
    event->ignore();
    return;
  }
  SaveStateToSettings();
  event->accept();
}

bool CMainFrame::ConfirmEndOfSession(bool mayAsk) {
  if (!endOfSessionConfirmed_) endOfSessionConfirmed_ = !mayAsk || ConfirmCloseWithPendingEdits();
  return endOfSessionConfirmed_;
}

// Turns and corrections live only in the work list's items until an image is printed or handed
// off; closing drops them, so the user is asked once.
bool CMainFrame::ConfirmCloseWithPendingEdits() {
  if (!Document()) return true;
  const int mode = app_.m_nViewMode;
  app_.m_nViewMode = kWorkListMode;
  bool pending = false;
  for (CThumbItem* item : Document()->m_images.WorkList().Visible()) {
    if (item->pendingEdits != 0) {
      pending = true;
      break;
    }
  }
  app_.m_nViewMode = mode;
  return !pending || ReportError(ErrorCode(kPendingEditsOnClose)) != IDNO;
}

void CMainFrame::SaveStateToSettings() {
  // A frame that never started (its creation failed) has nothing to store.
  if (!shownAtStart_ || settingsWritten_) return;
  settingsWritten_ = true;
  SaveWindowPlacement(this, &app_.m_settings.mainWindow);
  if (explorer_) explorer_->RememberSelection();
  RememberLastFolder(&app_.m_settings, app_.m_strCurrentFolder, app_.m_strTreePath);
  WriteSettingsFile(app_.m_strIniPath, app_.m_settings);
}

#include "mainwnd/MainFrame.h"

#include "app/KestoApp.h"
#include "app/ResString.h"
#include "app/SettingsFile.h"
#include "catalogue/ThumbView.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace {
constexpr int kMainMenuId = 128;
constexpr int kMainIconId = 128;
constexpr int kAboutCommand = 57664;
const QSize kDefaultSize(950, 650);
constexpr int kCountPane = 101;
constexpr int kSelectionPane = 102;
constexpr int kPrinterPane = 103;
}  // namespace

CMainFrame::CMainFrame(CKestoApp& app) : app_(app) {}

CMainFrame::~CMainFrame() { SaveStateToSettings(); }

bool CMainFrame::Create() {
  thumbView_ = new CThumbView(ThumbViewContext{app_.Document(), &app_.m_settings, &app_.m_nViewMode,
                                                &app_.m_nGridColumns, &app_.m_bLoading, &app_.m_strWorkDir,
                                                &app_.m_imageAccess},
                               this);
  setCentralWidget(thumbView_);
  connect(thumbView_, &CThumbView::SelectionTextChanged, this, &CMainFrame::SetSelectionText);
  connect(thumbView_, &CThumbView::CommandChosen, this, &CMainFrame::OnCommand);
  connect(thumbView_, &CThumbView::WorkListFilesAdded, thumbView_, &CThumbView::RedrawAll);
  BuildMenu();
  BuildStatusBar();
  SetCountText(FormatResText(LoadResString(5061), {"0"}));
  SetSelectionText(FormatResText(LoadResString(5062), {"0"}));
  SetPrinterText(FormatResText(LoadResString(5063), {app_.m_strPrinterName}));
  if (const ResourceLibrary* library = CurrentResources()) setWindowIcon(LoadResourceIcon(*library, kMainIconId));
  return true;
}

void CMainFrame::BuildMenu() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return;
  FillMenuBar(menuBar(), ParseMenuTemplate(library->MenuTemplate(kMainMenuId)));
  connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* action) { OnCommand(action->data().toInt()); });
}

void CMainFrame::BuildStatusBar() {
  const auto pane = [this](int indicator, int width) {
    auto* label = new QLabel(this);
    label->setObjectName(ControlObjectName(indicator));
    label->setMinimumWidth(width);
    statusBar()->addPermanentWidget(label, 1);
    return label;
  };
  countPane_ = pane(kCountPane, 90);
  selectionPane_ = pane(kSelectionPane, 90);
  printerPane_ = pane(kPrinterPane, 120);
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

void CMainFrame::OnCommand(int commandId) {
  if (commandId == kAboutCommand) app_.OnAppAbout();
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
  thumbView_->RedrawAll();
}

void CMainFrame::BringToFront() {
  setWindowState(windowState() & ~Qt::WindowMinimized);  // a maximised window stays maximised
  show();
  raise();
  activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SaveStateToSettings();
  event->accept();
}

void CMainFrame::SaveStateToSettings() {
  // A frame that never started (its creation failed) has nothing to store.
  if (!shownAtStart_ || settingsWritten_) return;
  settingsWritten_ = true;
  SaveWindowPlacement(this, &app_.m_settings.mainWindow);
  RememberLastFolder(&app_.m_settings, app_.m_strCurrentFolder, app_.m_strTreePath);
  WriteSettingsFile(app_.m_strIniPath, app_.m_settings);
}

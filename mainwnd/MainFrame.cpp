#include "mainwnd/MainFrame.h"

#include "app/KestoApp.h"
#include "app/SettingsFile.h"
#include "catalogue/ThumbView.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace {
constexpr int kMainMenuId = 128;
constexpr int kMainIconId = 128;
constexpr int kAboutCommand = 57664;
const QSize kDefaultSize(950, 650);
}  // namespace

CMainFrame::CMainFrame(CKestoApp& app) : app_(app) {}

CMainFrame::~CMainFrame() { SaveStateToSettings(); }

bool CMainFrame::Create() {
  thumbView_ = new CThumbView(this);
  setCentralWidget(thumbView_);
  BuildMenu();
  if (const ResourceLibrary* library = CurrentResources()) setWindowIcon(LoadResourceIcon(*library, kMainIconId));
  return true;
}

void CMainFrame::BuildMenu() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return;
  FillMenuBar(menuBar(), ParseMenuTemplate(library->MenuTemplate(kMainMenuId)));
  connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* action) { OnCommand(action->data().toInt()); });
}

void CMainFrame::OnCommand(int commandId) {
  if (commandId == kAboutCommand) app_.OnAppAbout();
}

void CMainFrame::ShowAtStart(bool maximised) {
  const RECT& stored = app_.m_settings.mainWindow.rect;
  resize(stored.IsEmpty() ? kDefaultSize : QSize(stored.Width(), stored.Height()));
  RestoreWindowPlacement(this, &app_.m_settings.mainWindow, TRUE);
  if (maximised) {
    showMaximized();
  } else {
    show();
  }
  thumbView_->RebuildBackBuffer();
}

void CMainFrame::BringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SaveStateToSettings();
  event->accept();
}

void CMainFrame::SaveStateToSettings() {
  if (settingsWritten_) return;
  settingsWritten_ = true;
  SaveWindowPlacement(this, &app_.m_settings.mainWindow);
  RememberLastFolder(&app_.m_settings, app_.m_strCurrentFolder, app_.m_strTreePath);
  WriteSettingsFile(app_.m_strIniPath, app_.m_settings);
}

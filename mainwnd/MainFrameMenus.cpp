// The main menu and the command states: which commands are offered, and the check marks.
#include "app/KestoApp.h"
#include "app/PrinterServices.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/MenuLookup.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"
#include "printing/PrinterDriver.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
constexpr int kMainMenuId = 128;
constexpr int kLauncherCascadeStringId = 5175;
constexpr int kSupportedPrinterClass = 4;
// The driver's own web information and help came with driver version 3.60.
constexpr int kHelpDriverMajor = 3;
constexpr int kHelpDriverMinor = 60;

// The popup that holds the poster application's command: it ends with the launcher cascade.
QMenu* PosterAppMenu(const QMenuBar& bar) { return PopupHoldingCommand(bar, cmd::kPosterApp); }

QAction* LauncherCascade(const QMenuBar& bar) {
  const QMenu* menu = PosterAppMenu(bar);
  return menu ? FindCascade(*menu, LoadResString(kLauncherCascadeStringId)) : nullptr;
}

}  // namespace

// The menu bar has to be filled before it is handed to commands_, because only then do the actions
// exist. With no resource library it stays as it was.
void CMainFrame::BuildMenu() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return;
  FillMenuBar(menuBar(), ParseMenuTemplate(library->MenuTemplate(kMainMenuId)));
  commands_->WireMenuBar(*menuBar());
}

QAction* CMainFrame::CommandAction(int commandId) const { return FindCommandAction(menuBar()->actions(), commandId); }

void CMainFrame::SetChecked(int commandId, bool checked) { commands_->SetChecked(commandId, checked); }

bool CMainFrame::IsChecked(int commandId) const { return commands_->IsChecked(commandId); }

// Walks the ids from first to last, so a group's commands must be numbered consecutively. A chosen
// id outside that range clears every mark in the group.
void CMainFrame::CheckRadio(int first, int last, int chosen) {
  for (int id = first; id <= last; ++id) SetChecked(id, id == chosen);
}

// Runs after BuildMenu, since the launcher cascade is added to a popup looked up in the filled
// bar. Out-of-range settings are reset through the reference, so the stored values change too.
void CMainFrame::InitMenus() {
  SetChecked(cmd::kLowerPane, true);
  SetChecked(cmd::kToolbar, savedToolbarChecked_);
  SetChecked(cmd::kStatusBar, true);
  AppSettings& settings = app_.m_settings;
  if (settings.thumbnailSize < 0 || settings.thumbnailSize > 2) settings.thumbnailSize = 0;
  // The setting is an offset from the first id of the group: thumbnailSize 1 checks kThumbLarge +
  // 1 and unchecks the other two.
  CheckRadio(cmd::kThumbLarge, cmd::kThumbSmall, cmd::kThumbLarge + settings.thumbnailSize);
  if (settings.sortOrder < 0 || settings.sortOrder > 3) settings.sortOrder = 0;
  CheckRadio(cmd::kSortByName, cmd::kSortByDate, cmd::kSortByName + settings.sortOrder);
  if (app_.m_nViewMode == kWorkListMode) savedTreeWidth_ = settings.treeWidth;
  if (QMenu* menu = PosterAppMenu(*menuBar())) {
    // The launcher fills the cascade once it knows its entries.
    menu->addMenu(new QMenu(LoadResString(kLauncherCascadeStringId), menu));
    // If the popup held just the poster command, index 1 is the cascade added above. It then stays
    // disabled until UpdateCommandStates finds entries to offer.
    if (menu->actions().size() > 1) menu->actions().at(1)->setEnabled(false);
  }
}

// Dereferences the document without a check, so callers must make sure there is one, as
// UpdateCommandStates does.
CurrentListCounts CMainFrame::CountCurrentList() const {
  CThumbList& images = Document()->m_images;
  return {images.CountCurrent(),
          images.CountSelected(),
          images.CountSelectedUsable(),
          images.AnySelectedWithoutCorrection() != 0,
          images.AnySelectedWithEdits() != 0,
          images.FocusedIsUsable() != 0,
          images.HistoryGroupCount()};
}

// A full update asks again about the printers and their help. Otherwise the last printerAvailable_
// and printer help state are reused, and just the list counts, the mode and the cascade are
// refreshed.
void CMainFrame::UpdateCommandStates(bool full) {
  if (!Document()) return;
  if (full) {
    printerAvailable_ = app_.Printers().AnySupportedPrinter();
    RecomputePrinterHelp();
  }
  states_.Recompute(app_.m_nViewMode, CountCurrentList(), printerAvailable_);
  if (QAction* cascade = LauncherCascade(*menuBar())) {
    const int launcherEntries = app_.m_settings.launcherNames.size();
    // When posterAppFirst_ is set, one entry is not enough for the cascade: a single name gives 1
    // > 1 and leaves it disabled, while two names enable it in work-list mode.
    cascade->setEnabled(app_.m_nViewMode == kWorkListMode && launcherEntries > (posterAppFirst_ ? 1 : 0));
  }
  ApplyCommandStatesToActions();
}

// Both need the driver's own pages, which came with a later driver of the supported class.
void CMainFrame::RecomputePrinterHelp() {
  // Stays false when no printer is named or the driver cannot select it, so the help commands'
  // state is still set in those cases.
  bool available = false;
  if (!app_.m_strPrinterName.isEmpty()) {
    CPrinterDriver driver;
    if (driver.SelectPrinter(app_.m_strPrinterName)) {
      const int version = driver.DriverVersion();
      // The major number sits above the low byte, which holds the minor one. Version 3.60 is 3 *
      // 256 + 60 = 828 and passes, 827 (3.59) fails, and 1024 (4.0) passes on its major number
      // alone.
      const int major = version >> 8, minor = version & 0xFF;
      available = driver.GetPrinterClass() == kSupportedPrinterClass &&
                  (major > kHelpDriverMajor || (major == kHelpDriverMajor && minor >= kHelpDriverMinor));
    }
  }
  states_.SetPrinterHelp(available);
}

void CMainFrame::SetAllCommandStates(int value) {
  states_.SetAll(value);
  ApplyCommandStatesToActions();
}

bool CMainFrame::IsCommandEnabled(int commandId) const {
  return states_.IsEnabled(commandId, {app_.m_bLoading, app_.m_nViewMode, posterAppFirst_});
}

void CMainFrame::ApplyCommandStatesToActions() {
  commands_->ShowStates();
  // The toolbar is hidden in folder mode, so its mark is cleared on each pass. The user's choice
  // survives in savedToolbarChecked_, which HideToolbarForFolderMode must read from the mark
  // before such a pass clears it.
  if (app_.m_nViewMode == kFolderMode) SetChecked(cmd::kToolbar, false);
  // The lower pane refreshes its buttons on this signal, so it goes out last, when the new states
  // are in place.
  emit CommandStatesUpdated();
}

// The main window's commands: each number with its name, its handler and, for the view's bars,
// sizes and sort orders, its check mark. Whether one is offered is the frame's command states.
#include "app/KestoApp.h"
#include "catalogue/KestoDoc.h"
#include "imaging/ConvertDlg.h"
#include "imaging/ImageInfoDlg.h"
#include "app/HelpFile.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/MainFrame.h"

// Every command follows the frame's command state of the same number.
void CMainFrame::RegisterCommand(CommandEntry entry) {
  // The id is captured by value because the entry itself is moved into the registry on the next
  // line. The assignment replaces any offered check the caller had set.
  entry.offered = [this, commandId = entry.id] { return IsCommandEnabled(commandId); };
  commands_->Add(std::move(entry));
}

// Handlers are only stored here and run later, so the lower pane and the document are looked up
// when a command runs, not while the table is built. They all hold the frame's pointer, so none
// may run once the frame is gone, and commands_ must exist before the first entry is added.
void CMainFrame::RegisterCommands() {
  for (int id : {cmd::kTurnBack, cmd::kTurnOn, cmd::kCorrect, cmd::kRevert})
    RegisterCommand({.id = id, .name = "edit selected images", .run = [this, id] { EditSelectedImages(id); }});
  RegisterCommand({.id = cmd::kSelectAll, .name = "select all", .run = [this] { SelectAllImages(1); }});
  RegisterCommand({.id = cmd::kSelectNone, .name = "clear selection", .run = [this] { SelectAllImages(0); }});
  // Goes back through OnCommand, so the registry runs the entry of kSelectAll itself and both ids
  // keep one behaviour.
  RegisterCommand({.id = cmd::kTakerSelectAll, .name = "picture taker: select all", .run = [this] { OnCommand(cmd::kSelectAll); }});
  RegisterCommand(
      {.id = cmd::kTakerSelectNone, .name = "picture taker: clear selection", .run = [this] { OnCommand(cmd::kSelectNone); }});
  // Copies the selection first and changes mode only if an image could be taken; the next entry
  // changes mode without copying anything.
  RegisterCommand({.id = cmd::kTakerAddToWorkList, .name = "take into work list", .run = [this] { TakeSelectionIntoWorkList(); }});
  RegisterCommand({.id = cmd::kTakerAddAndShow, .name = "show work list", .run = [this] { EnterWorkListMode(true); }});
  RegisterCommand({.id = cmd::kLowerPane, .name = "lower pane", .run = [this] { ToggleLowerPane(); }, .checkable = true});
  // The handler derives the new state from the check mark, so the mark must still show the old
  // state when it runs.
  RegisterCommand({.id = cmd::kToolbar, .name = "toolbar", .run = [this] { ToggleToolbar(); }, .checkable = true});
  RegisterCommand({.id = cmd::kStatusBar, .name = "status bar", .run = [this] { ToggleStatusBar(); }, .checkable = true});
  RegisterCommand({.id = cmd::kRefresh, .name = "refresh", .run = [this] { Refresh(); }});
  RegisterCommand({.id = cmd::kFolderMode, .name = "folder mode", .run = [this] { EnterFolderMode(); }});
  RegisterCommand({.id = cmd::kRemove, .name = "remove from work list", .run = [this] { RemoveSelectedFromWorkList(); }});
  RegisterCommand({.id = cmd::kUndoRemove, .name = "restore removed", .run = [this] { RestoreLastRemoved(); }});
  RegisterCommand({.id = cmd::kAbout, .name = "about", .run = [this] { app_.OnAppAbout(); }});
  RegisterCommand(
      {.id = cmd::kImageInfo, .name = "image information", .run = [this] { CImageInfoDlg(Document(), this).DoModal(); }});
  RegisterCommand({.id = cmd::kConvert,
                   .name = "convert",
                   .run = [this] { CConvertDlg(*Document(), app_.m_strWorkDir, this).DoModal(); }});
  RegisterCommand({.id = cmd::kSettings, .name = "settings", .run = [this] { ChangeSettings(); }});
  for (int id : {cmd::kHelp, cmd::kPrinterHelp})
    RegisterCommand({.id = id, .name = "help", .run = [this] { OpenHelpFile(app_.HelpFilePath()); }});
  RegisterCommand({.id = cmd::kPrinterWebInfo, .name = "printer web information", .run = [this] { ShowPrinterWebInfo(); }});
  for (int id : {cmd::kPrint, cmd::kFilePrint})
    RegisterCommand({.id = id, .name = "print", .run = [this] { ShowPrintDialog(); }});
  RegisterCommand({.id = cmd::kPreview, .name = "preview", .run = [this] { OpenPreview(); }});
  // Launches entry 0, the same one that kFirstLauncherEntry reaches below.
  RegisterCommand({.id = cmd::kPosterApp, .name = "poster application", .run = [this] { lowerPane_->Launcher()->Launch(0); }});
  RegisterCommand(
      {.id = cmd::kLauncherEdit, .name = "edit launcher", .run = [this] { lowerPane_->Launcher()->OpenEditDialog(); }});
  for (int id = cmd::kFirstLauncherEntry; id <= cmd::kLastLauncherEntry; ++id) {
    // The distance from the first id is the launcher's index: kFirstLauncherEntry gives 0, the id
    // after it 1. The ids must stay consecutive.
    const int entry = id - cmd::kFirstLauncherEntry;
    RegisterCommand({.id = id, .name = "launcher entry", .run = [this, entry] { lowerPane_->Launcher()->Launch(entry); }});
  }
  for (int id = cmd::kSortByName; id <= cmd::kSortByDate; ++id) {
    // SetSortOrder stores this distance as the setting and adds it to kSortByName again to find
    // the entry to check, so reordering the ids would change what a stored order means.
    const int order = id - cmd::kSortByName;
    RegisterCommand({.id = id, .name = "sort order", .run = [this, order] { SetSortOrder(order); }, .checkable = true});
  }
  // A new thumbnail size is taken even during a loading run, which then starts over at that size.
  for (int id = cmd::kThumbLarge; id <= cmd::kThumbSmall; ++id) {
    const int size = id - cmd::kThumbLarge;
    // A loading run sets all command states to 0, so the offered check alone would hold this
    // command back; runsWhenGreyed lets it through.
    RegisterCommand({.id = id,
                     .name = "thumbnail size",
                     .run = [this, size] { SetThumbnailSize(size); },
                     .checkable = true,
                     .runsWhenGreyed = true});
  }
}

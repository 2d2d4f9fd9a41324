/*
 * Decides which main-window commands are offered, from stored flags and from the window's state.
 * Recompute turns the counts of the current list into flags, SetAll and SetPrinterHelp overwrite
 * them, and IsEnabled combines them with the loading state and view mode at each query. A flag is
 * therefore only as fresh as the last call that wrote it, while the context is supplied anew each
 * time.
 */
#include "mainwnd/CommandStates.h"

#include "catalogue/CatalogueContext.h"
#include "mainwnd/CommandIds.h"

#include <set>

namespace {

// Commands whose flag has no say while thumbnails load.
const std::set<int> kLoadingGated = {cmd::kTurnBack,  cmd::kTurnOn,     cmd::kCorrect,   cmd::kRevert,
                                     cmd::kPrint,     cmd::kPreview,    cmd::kImageInfo, cmd::kSelectAll,
                                     cmd::kSelectNone, cmd::kFolderMode, cmd::kConvert,  cmd::kRemove,
                                     cmd::kUndoRemove};
// Commands whose flag alone decides.
const std::set<int> kFlagOnly = {cmd::kThumbLarge, cmd::kThumbMedium, cmd::kThumbSmall, cmd::kSortByName, cmd::kSortByExtension,
                                 cmd::kSortBySize, cmd::kSortByDate, cmd::kRefresh,
                                 cmd::kPrinterWebInfo, cmd::kPrinterHelp};

bool IsPrinterHelp(int commandId) { return commandId == cmd::kPrinterWebInfo || commandId == cmd::kPrinterHelp; }

}  // namespace

CommandStates::CommandStates() {
  for (int id : kLoadingGated) flags_[id] = 1;
  for (int id : kFlagOnly) flags_[id] = 1;
  // The thumbnail sizes start off, since Recompute offers them only with items in the list; the
  // loop relies on their three numbers being consecutive.
  for (int id = cmd::kThumbLarge; id <= cmd::kThumbSmall; ++id) flags_[id] = 0;
}

int CommandStates::Flag(int commandId) const {
  const auto found = flags_.find(commandId);
  return found == flags_.end() ? 0 : found->second;
}

void CommandStates::SetAll(int value) {
  for (auto& [id, flag] : flags_) {
    // These two flags depend on the printer, not on the list, and are left to SetPrinterHelp.
    if (!IsPrinterHelp(id)) flag = value;
  }
}

void CommandStates::SetPrinterHelp(bool available) {
  flags_[cmd::kPrinterWebInfo] = available;
  flags_[cmd::kPrinterHelp] = available;
}

void CommandStates::Recompute(int viewMode, const CurrentListCounts& n, bool printerAvailable) {
  const bool anyUsable = n.selectedUsable > 0;
  if (viewMode == kWorkListMode) {
    flags_[cmd::kPrint] = printerAvailable && anyUsable;
    flags_[cmd::kPreview] = anyUsable && n.focusedUsable;
    flags_[cmd::kTurnBack] = flags_[cmd::kTurnOn] = anyUsable;
    // Converting and removing need only a selection: with two images selected and none usable,
    // these two are on while print, preview and the turns are off.
    flags_[cmd::kConvert] = flags_[cmd::kRemove] = n.selected > 0;
    flags_[cmd::kUndoRemove] = n.historyGroups > 0;
    flags_[cmd::kCorrect] = n.selectedLackCorrection;
    flags_[cmd::kRevert] = n.selectedHaveEdits;
    flags_[cmd::kFolderMode] = 1;
  } else {
    for (int id : {cmd::kPrint, cmd::kPreview, cmd::kTurnBack, cmd::kTurnOn, cmd::kConvert, cmd::kRemove,
                   cmd::kUndoRemove, cmd::kCorrect, cmd::kRevert, cmd::kFolderMode})
      flags_[id] = 0;
  }
  // From here on the flags follow the counts in both view modes. The sort and printer help flags
  // are not written and keep their earlier values.
  flags_[cmd::kImageInfo] = anyUsable && n.focusedUsable;
  flags_[cmd::kSelectAll] = n.items > 0;
  flags_[cmd::kSelectNone] = n.selected > 0;
  for (int id = cmd::kThumbLarge; id <= cmd::kThumbSmall; ++id) flags_[id] = n.items > 0;
  flags_[cmd::kRefresh] = 1;
}

bool CommandStates::IsEnabled(int commandId, const CommandContext& context) const {
  const bool workList = context.viewMode == kWorkListMode;
  if (kLoadingGated.contains(commandId)) return !context.loading && Flag(commandId);
  if (kFlagOnly.contains(commandId)) return Flag(commandId);
  // No flag is stored for the commands below, so Flag would give 0 for them; the context alone
  // decides.
  switch (commandId) {
    case cmd::kSettings:
    case cmd::kAbout: return !context.loading;
    case cmd::kLowerPane:
    case cmd::kLauncherEdit:
    case cmd::kToolbar: return workList;
    case cmd::kPosterApp: return workList && context.posterAppFirst;
    case cmd::kTakerAddToWorkList: return !workList;
    default: return true;
  }
}

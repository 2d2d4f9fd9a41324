/*
 * Checks which commands CommandStates enables, without any window. Recompute derives the states
 * from the view mode, the counts of the current list and whether there is a printer. IsEnabled
 * then combines them with a CommandContext, which adds whether images are loading and whether the
 * poster application comes first.
 */
#include "catalogue/CatalogueContext.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandStates.h"

#include <gtest/gtest.h>

#include <map>

namespace {

CommandContext Idle(int viewMode, bool posterAppFirst = false) {
  return {.loading = 0, .viewMode = viewMode, .posterAppFirst = posterAppFirst};
}
CommandContext Loading(int viewMode) { return {.loading = 1, .viewMode = viewMode, .posterAppFirst = false}; }

// One selected, focused, usable item of two, without correction, with one removal to undo.
CurrentListCounts OneSelectedOfTwo() {
  // Lacking a correction enables kCorrect, having no edits disables kRevert, and the one history
  // group enables kUndoRemove.
  return {.items = 2, .selected = 1, .selectedUsable = 1, .selectedLackCorrection = true,
          .selectedHaveEdits = false, .focusedUsable = true, .historyGroups = 1};
}

}  // namespace

TEST(CommandStatesTest, RulesOfBothModes) {
  struct Case {
    const char* name;
    int viewMode;
    CurrentListCounts counts;
    bool printer;
    // Holds just the commands a case is about; ids left out are not checked.
    std::map<int, bool> expected;
  };
  // Neighbouring cases differ in what decides. Without a usable selected item, printing and
  // turning go grey, while removing and converting need only a selection. The folder list gets the
  // same counts as the first case, so its differences come from the mode alone.
  const Case cases[] = {
      {"work list", kWorkListMode, OneSelectedOfTwo(), true,
       {{cmd::kPrint, true}, {cmd::kPreview, true}, {cmd::kTurnOn, true}, {cmd::kRemove, true},
        {cmd::kUndoRemove, true}, {cmd::kCorrect, true}, {cmd::kRevert, false}, {cmd::kFolderMode, true},
        {cmd::kImageInfo, true}, {cmd::kSelectAll, true}, {cmd::kSelectNone, true}, {cmd::kThumbSmall, true}}},
      {"no printer", kWorkListMode, OneSelectedOfTwo(), false, {{cmd::kPrint, false}, {cmd::kTurnOn, true}}},
      {"focus not usable", kWorkListMode,
       {.items = 2, .selected = 1, .selectedUsable = 1, .selectedLackCorrection = true, .selectedHaveEdits = true,
        .focusedUsable = false, .historyGroups = 0},
       true,
       {{cmd::kPreview, false}, {cmd::kImageInfo, false}, {cmd::kRevert, true}, {cmd::kUndoRemove, false}}},
      {"selection without decoder", kWorkListMode,
       {.items = 2, .selected = 1, .selectedUsable = 0, .selectedLackCorrection = false,
        .selectedHaveEdits = false, .focusedUsable = false, .historyGroups = 0},
       true,
       {{cmd::kPrint, false}, {cmd::kTurnBack, false}, {cmd::kRemove, true}, {cmd::kConvert, true}}},
      {"folder list", kFolderMode, OneSelectedOfTwo(), true,
       {{cmd::kPrint, false}, {cmd::kTurnOn, false}, {cmd::kRemove, false}, {cmd::kUndoRemove, false},
        {cmd::kFolderMode, false}, {cmd::kImageInfo, true}, {cmd::kSelectAll, true}, {cmd::kLowerPane, false},
        {cmd::kToolbar, false}}},
      {"empty list", kWorkListMode, {}, true,
       {{cmd::kSelectAll, false}, {cmd::kSelectNone, false}, {cmd::kThumbLarge, false}, {cmd::kRefresh, true}}},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no state carries over from the one before.
    CommandStates states;
    states.Recompute(c.viewMode, c.counts, c.printer);
    for (const auto& [id, enabled] : c.expected)
      EXPECT_EQ(states.IsEnabled(id, Idle(c.viewMode)), enabled)
          << c.name << " " << id;
  }
}

TEST(CommandStatesTest, LoadingGreysTheListCommandsAndClearingKeepsThePrinterHelp) {
  CommandStates states;
  states.SetPrinterHelp(true);
  states.Recompute(kWorkListMode, OneSelectedOfTwo(), true);
  // The same counts enable kTurnOn when idle, so it is the loading flag that turns it off here.
  EXPECT_FALSE(states.IsEnabled(cmd::kTurnOn, Loading(kWorkListMode)));
  EXPECT_FALSE(states.IsEnabled(cmd::kSettings, Loading(kWorkListMode)));
  EXPECT_TRUE(states.IsEnabled(cmd::kThumbLarge, Loading(kWorkListMode)));  // a flag alone decides

  // Clears the computed states, but the two printer help commands checked below stay enabled.
  states.SetAll(0);
  for (int id : {cmd::kThumbLarge, cmd::kSortByName, cmd::kRefresh, cmd::kSelectAll})
    EXPECT_FALSE(states.IsEnabled(id, Idle(kWorkListMode))) << id;
  EXPECT_TRUE(states.IsEnabled(cmd::kPrinterWebInfo, Idle(kWorkListMode)));
  EXPECT_TRUE(states.IsEnabled(cmd::kPrinterHelp, Idle(kWorkListMode)));
  // With the states cleared, posterAppFirst in the context decides this command: off without it,
  // on with it.
  EXPECT_FALSE(states.IsEnabled(cmd::kPosterApp, Idle(kWorkListMode)));
  EXPECT_TRUE(states.IsEnabled(cmd::kPosterApp, Idle(kWorkListMode, true)));
}

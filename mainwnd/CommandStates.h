#pragma once

#include <map>

// What the enable rules of the main window's commands read from the current list.
struct CurrentListCounts {
  int items = 0;                    // visible items
  int selected = 0;
  int selectedUsable = 0;           // selected and with a decoder
  bool selectedLackCorrection = false;
  bool selectedHaveEdits = false;
  bool focusedUsable = false;
  int historyGroups = 0;
};

// The state of the window the update rules read besides the stored flags.
struct CommandContext {
  int loading = 0;
  int viewMode = 0;
  bool posterAppFirst = false;  // the launcher's first entry is the poster application
};

// One stored enable flag per command, recomputed when the lists, the selection, the mode or the
// printer change; whether a menu item or button is enabled is read from here.
class CommandStates {
 public:
  CommandStates();

  int Flag(int commandId) const;
  // Every flag but those of the printer's web information and help.
  void SetAll(int value);
  void SetPrinterHelp(bool available);
  void Recompute(int viewMode, const CurrentListCounts& counts, bool printerAvailable);

  // Whether the command is offered now; commands without a rule are always offered.
  bool IsEnabled(int commandId, const CommandContext& context) const;

 private:
  std::map<int, int> flags_;
};

// The preview's commands: each number with its name, its handler, its key and its check mark.
// Whether one is offered is the window's command flags (UpdateCommandStates).
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "viewer/PreviewDlg.h"
#include "viewer/PreviewHost.h"

#include "catalogue/ThumbList.h"

// Every command follows the window's flag of the same number.
void CPreviewDlg::RegisterCommand(CommandEntry entry) {
  // The flag is looked up whenever the entry is asked, not copied now, so a later
  // UpdateCommandStates takes effect without registering again. A number without a flag counts as
  // enabled.
  entry.offered = [this, commandId = entry.id] { return IsCommandEnabled(commandId); };
  commands_->Add(std::move(entry));
}

namespace {
QKeySequence Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
}  // namespace

// Runs from the constructor, before the bars and the current image exist. The handlers therefore
// only capture the window and read its members when they run.
void CPreviewDlg::RegisterCommands() {
  RegisterCommand({.id = cmd::kPreviewClose, .name = "close", .run = [this] { reject(); }});
  RegisterCommand({.id = cmd::kPreviewPrint, .name = "print", .run = [this] { PrintShownImage(); }, .key = Ctrl(Qt::Key_P)});
  // Three quarter turns forward equal one back: from 1 the count becomes (1 + 3) % 4 = 0, and it
  // never has to go negative.
  RegisterCommand({.id = cmd::kTurnBack, .name = "turn back", .run = [this] { Turn(3); }, .key = Ctrl(Qt::Key_L)});
  RegisterCommand({.id = cmd::kTurnOn, .name = "turn on", .run = [this] { Turn(1); }, .key = Ctrl(Qt::Key_R)});
  // Switches the correction on whatever the mark was, while the checkable command below reverses
  // it.
  RegisterCommand({.id = cmd::kCorrect, .name = "correction on", .run = [this] {
                     commands_->SetChecked(cmd::kPreviewCorrection, true);
                     SetImageCorrection(true);
                   }});
  // The handler passes the opposite of the present mark and does not set the mark itself;
  // SetImageCorrection ends in UpdateCommandStates, which sets it from the image's edits.
  RegisterCommand({.id = cmd::kPreviewCorrection,
                   .name = "correction",
                   .run = [this] { SetImageCorrection(!commands_->IsChecked(cmd::kPreviewCorrection)); },
                   .checkable = true});
  RegisterCommand({.id = cmd::kRevert, .name = "revert", .run = [this] { Revert(); }});
  // At the end of the chain there is no next item, and Step ignores the null it is given.
  RegisterCommand({.id = cmd::kPreviewNext,
                   .name = "next image",
                   .run = [this] { Step(Chain()->NextVisible(current_)); },
                   .key = Ctrl(Qt::Key_N)});
  RegisterCommand({.id = cmd::kPreviewPrevious,
                   .name = "previous image",
                   .run = [this] { Step(Chain()->PrevVisible(current_)); },
                   .key = Ctrl(Qt::Key_F)});
  RegisterCommand({.id = cmd::kPreviewFirst, .name = "first image", .run = [this] { Step(Chain()->FirstVisible()); }});
  RegisterCommand({.id = cmd::kPreviewLast, .name = "last image", .run = [this] { Step(Chain()->LastVisible()); }});
  RegisterCommand({.id = cmd::kPreviewZoom, .name = "zoom", .run = [this] { RunZoomDialog(); }});
  RegisterCommand({.id = cmd::kPreviewInfo,
                   .name = "image information",
                   .run = [this] { host_.ShowImageInformation(*current_, this); },
                   .key = Ctrl(Qt::Key_I)});
  // The number is captured by value, so each of the two entries toggles its own bar.
  for (int bar : {cmd::kPreviewToolbar, cmd::kPreviewStatusBar})
    RegisterCommand({.id = bar, .name = "show bar", .run = [this, bar] { ToggleBar(bar); }, .checkable = true});
  // Ctrl+Y shows the print's proof and Ctrl+Shift+Y its gamut marks, as photo editors have them.
  RegisterCommand({.id = cmd::kPreviewSoftProof,
                   .name = "soft proof",
                   .run = [this] { ToggleProof(cmd::kPreviewSoftProof); },
                   .checkable = true,
                   .key = Ctrl(Qt::Key_Y)});
  RegisterCommand({.id = cmd::kPreviewGamutMarks,
                   .name = "gamut marks",
                   .run = [this] { ToggleProof(cmd::kPreviewGamutMarks); },
                   .checkable = true,
                   .key = QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Y)});
  RegisterCommand({.id = cmd::kPreviewHelp, .name = "help", .run = [this] { host_.RunHelpCommand(); }});
}

void CPreviewDlg::ToggleBar(int commandId) {
  // The mark has to change first, since the layout reads it to decide which bars are visible.
  commands_->SetChecked(commandId, !commands_->IsChecked(commandId));
  ShowBarsAsChecked();
}

void CPreviewDlg::ToggleProof(int commandId) {
  // UpdateProof rebuilds everything from the marks, so they change first. It may clear the gamut
  // mark again when the proof itself is off.
  commands_->SetChecked(commandId, !commands_->IsChecked(commandId));
  UpdateProof();
}

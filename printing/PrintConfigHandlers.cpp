// The print dialog's reactions to the user's actions on its controls.
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "printing/OptionCombo.h"
#include "printing/PrintConfigDlg.h"
#include "printing/PrintJob.h"
#include "printing/PrintOptionLists.h"
#include "printing/PrinterDriver.h"

#include <QComboBox>
#include <QDialog>

using namespace pcd;
using namespace zrpd;

// Moves the driver to the chosen printer and rebuilds the lists from it; choosing the same printer
// again, compared without regard to case, does nothing. The snapshot is left alone, so OnCancel
// can return to its printer and OnPrint can see that the printer has changed.
void CPrintConfigDlg::OnPrinterSelected() {
  WaitCursor wait;
  const QString chosen = Combo(kPrinterCombo)->currentText();
  if (chosen.compare(m_driver->PrinterName(), Qt::CaseInsensitive) == 0 || !SelectPrinterFromCombo(*m_driver)) return;
  // Unlike at the opening, A4 is not forced here.
  NormaliseDeviceMode(false);
  m_lists->ClearAll();
  m_driver->SetList2221Id(m_driver->DefaultListValue2221());
  // Read after the normalising and the default for list 2221, so that the combos select the values
  // those steps left in the driver.
  LoadCurrentValues();
  for (const int id : {kCombo2219, kCombo2221, kSourceCombo, kCombo2225, kPaperCombo}) Combo(id)->clear();
  BOOL ok = m_lists->BuildList2219(options_.get()) && m_lists->BuildList2221(Options()) &&
            m_lists->BuildSources(Options(), true) && m_lists->BuildList2225(Options(), true);
  ok = ok && BuildPaperListThroughOpenFilter(false, false);
  // The combos are filled even after a failed build; only UpdateControls waits for success.
  FillAllCombos();
  m_mode2242Supported = Supports2242();
  if (ok) UpdateControls();
}

void CPrintConfigDlg::OnProperties() {
  WaitCursor wait;
  int32_t filterBefore = 0;
  m_driver->GetItem(kPaperFilter, &filterBefore);
  if (!m_driver->ShowDriverProperties(window_)) return;
  // A paper filter changed in the property sheet drops the cached papers before the lists are
  // rebuilt.
  if (ReadInt(kPaperFilter) != filterBefore) m_lists->ClearPaperCache();
  // If the sheet leaves 4 in the driver, this selects A4 and answers 6; LoadCurrentValues then
  // keeps A4 as the saved paper, and the rebuild leaves the paper combo as it is.
  const int32_t borderless = NormaliseDeviceMode(true);
  LoadCurrentValues();
  RebuildAfterDeviceModeChange(borderless);
}

// The property sheet may have changed anything: the combos are refilled from rebuilt lists,
// the paper size only when borderless printing with the extension does not fix it.
void CPrintConfigDlg::RebuildAfterDeviceModeChange(int32_t borderless) {
  const bool paperFollows = borderless != 6;
  for (const int id : {kCombo2219, kCombo2221, kSourceCombo, kCombo2225}) Combo(id)->clear();
  if (paperFollows) Combo(kPaperCombo)->clear();
  const BOOL ok = m_lists->BuildList2221(Options()) && m_lists->BuildSources(Options(), false) &&
                  m_lists->BuildPaperList(Options(), false);
  FillCombo(m_lists->List2219(), Combo(kCombo2219), m_savedSel2219);
  FillCombo(m_lists->List2221(), Combo(kCombo2221), m_savedSel2221);
  FillCombo(m_lists->Sources(), Combo(kSourceCombo), m_savedSel2223);
  FillCombo(m_lists->List2225(), Combo(kCombo2225), m_savedSel2225);
  if (paperFollows) {
    m_lists->ApplyUserSizeRule(CurrentData(kSourceCombo));
    FillCombo(m_lists->Papers(), Combo(kPaperCombo), m_savedSel2231);
  }
  if (ok) UpdateControls();
}

void CPrintConfigDlg::DropExtensionWhenNotAllowed() {
  // Going from 6 to 3 gives up the extension but stays borderless. The test reads the combos, so
  // they must already show the new choice.
  if (!BorderlessExtensionAllowed() && ReadInt(kBorderless) == 6) WriteInt(kBorderless, 3);
}

void CPrintConfigDlg::On2219Selected() {
  if (!m_driver->SetList2219Value(CurrentData(kCombo2219))) {
    MediaRecord held{};
    // If the driver cannot give its record, 0 is looked up instead.
    KeepDriverChoice(kCombo2219, m_driver->GetList2219Record(&held) ? held.value : 0);
    return;
  }
  // Done before the lists are rebuilt, so that they are built with the final borderless value.
  DropExtensionWhenNotAllowed();
  if (m_lists->BuildList2221(Options())) m_lists->BuildSources(Options(), false);
  FillCombo(m_lists->List2221(), Combo(kCombo2221), m_savedSel2221);
  FillCombo(m_lists->Sources(), Combo(kSourceCombo), m_savedSel2223);
  UpdateControls();
}

void CPrintConfigDlg::On2221Selected() {
  if (!m_driver->SetList2221Id(CurrentData(kCombo2221))) {
    // The driver is asked again for the id it kept, so the combo and the driver agree after a
    // refusal.
    KeepDriverChoice(kCombo2221, m_driver->GetList2221Id());
    return;
  }
  m_lists->BuildList2221(Options());
  FillCombo(m_lists->List2221(), Combo(kCombo2221), m_savedSel2221);
}

void CPrintConfigDlg::OnSourceSelected() {
  const int32_t source = CurrentData(kSourceCombo);
  if (!m_driver->SetPaperSourceId(source)) {
    // The source may refuse only the paper: A4 is tried, and given up again when it does not help.
    const WORD paperBefore = static_cast<WORD>(m_driver->PaperSize());
    // This changes the paper in the driver, the saved selection and the combo, which is why the
    // earlier size was read first.
    SelectA4();
    if (!m_driver->SetPaperSourceId(source)) {
      // The paper goes back before the source combo does, so a refused source does not leave A4
      // behind as a side effect.
      SelectPaperShown(paperBefore);
      KeepDriverChoice(kSourceCombo, ReadInt(kPaperSource));
      return;
    }
  }
  DropExtensionWhenNotAllowed();
  const int32_t flags = m_lists->SourceFlags(source);
  // Bits 0x10 and 0x40 without 0x100 switch the mode off: flags of 0x50 do so, 0x150 do not.
  if ((flags & 0x10) && (flags & 0x40) && !(flags & 0x100)) m_driver->SetMode2242(0);
  // Only the media this source feeds are offered.
  if (m_lists->BuildList2219(options_.get())) FillCombo(m_lists->List2219(), Combo(kCombo2219), m_savedSel2219);
  UpdateControls();
  m_lists->BuildPaperList(Options(), false);
  m_lists->ApplyUserSizeRule(source);
  FillCombo(m_lists->Papers(), Combo(kPaperCombo), m_savedSel2231);
  // Works on the combo just refilled, so it has to come last.
  FollowShownPaper();
}

void CPrintConfigDlg::On2225Selected() {
  DropExtensionWhenNotAllowed();
  QComboBox* combo = Combo(kCombo2225);
  // With a selection the driver is asked to take it; without one the combo is set to follow the
  // driver instead.
  if (combo->currentIndex() >= 0) {
    if (!m_driver->SetList2225Value(CurrentData(kCombo2225))) {
      KeepDriverChoice(kCombo2225, ReadInt(kRollWidth));
    } else {
      // The papers the new roll cannot take leave the paper list, those it can take come back.
      m_lists->ForgetPaperFlagsOfSource(ReadInt(kPaperSource));
      BuildPaperListThroughOpenFilter(false, false);
      m_lists->ApplyUserSizeRule(CurrentData(kSourceCombo));
      FillCombo(m_lists->Papers(), Combo(kPaperCombo), m_savedSel2231);
      FollowShownPaper();
    }
  } else {
    const int32_t value = ReadInt(kRollWidth);
    // Index 0 is the fallback when no entry has the driver's value; if several have it, the last
    // one is selected.
    int match = 0;
    for (int i = 0; i < combo->count(); ++i) {
      if (combo->itemData(i).toInt() == value) match = i;
    }
    combo->setCurrentIndex(match);
  }
  UpdateControls();
}

void CPrintConfigDlg::OnBorderlessClicked() {
  int32_t borderless = 0;
  if (IsChecked(kBorderlessBox)) {
    // A4 is set first, then 6 or 3 is written below, depending on the extension box.
    SelectA4();
    borderless = IsChecked(kExtensionBox) ? 6 : 3;
    // Checking the radio from code emits no `clicked`, so OnLayoutClicked does not run and cannot
    // replace the borderless layout mode set next.
    SetChecked(kFillRadio, true);
    m_layoutMode = kLayoutBorderless;
    m_scalePercent = 100;
  } else {
    // Leaving borderless returns to the first orientation and the fill layout, and 0 is written to
    // the driver.
    SetChecked(kOrientation1, true);
    m_layoutMode = kLayoutFill;
    m_orientOption = 1;
  }
  WriteInt(kBorderless, borderless);
  UpdateControls();
}

void CPrintConfigDlg::OnExtensionClicked() {
  const bool on = IsChecked(kBorderlessBox);
  // Both boxes checked give 6, the borderless box alone gives 3, and without it the value is 0
  // whatever the extension box says.
  WriteInt(kBorderless, on && IsChecked(kExtensionBox) ? 6 : on ? 3 : 0);
  UpdateControls();
}

void CPrintConfigDlg::OnPaperSelected() {
  // The saved selection is not updated here; SaveSelections reads it from the combo.
  if (!SetPaper(static_cast<WORD>(CurrentData(kPaperCombo))))
    KeepDriverChoice(kPaperCombo, static_cast<WORD>(m_driver->PaperSize()));
}

// The combo goes back to what the driver holds, and the dialog says that the choice was refused.
void CPrintConfigDlg::KeepDriverChoice(int comboId, int32_t held) {
  QComboBox* combo = Combo(comboId);
  // The text is read before the index moves, or the message would name the entry that was kept
  // instead of the refused one.
  const QString refused = combo->currentText();
  // A held value that is not in the list gives index -1, which leaves the combo without a
  // selection.
  combo->setCurrentIndex(combo->findData(held));
  m_refusal = FormatResText(LoadResString(kRefusedChoiceStringId), {refused});
}

// A paper the refilled list no longer offers gives way to the one the list shows.
void CPrintConfigDlg::FollowShownPaper() {
  const QComboBox* combo = Combo(kPaperCombo);
  const auto shown = static_cast<WORD>(CurrentData(kPaperCombo));
  // An empty list changes nothing, and the driver is called only when its paper differs from the
  // one shown.
  if (combo && combo->currentIndex() >= 0 && shown != static_cast<WORD>(m_driver->PaperSize())) SetPaper(shown);
}

void CPrintConfigDlg::SelectPaperShown(uint16_t id) {
  // If the driver refuses the paper, the saved selection and the combo stay untouched.
  if (!SetPaper(id)) return;
  m_savedSel2231 = id;
  if (QComboBox* combo = Combo(kPaperCombo)) combo->setCurrentIndex(combo->findData(id));
}

void CPrintConfigDlg::OnLayoutClicked(int radioId, int layoutMode) {
  if (!IsChecked(radioId)) return;
  m_layoutMode = layoutMode;
  UpdateControls();
}

void CPrintConfigDlg::OnScaleFocusLost() { CommitScale(); }

void CPrintConfigDlg::OnCopiesFocusLost() { CommitCopies(); }

void CPrintConfigDlg::OnMode2242Clicked() {
  if (IsChecked(kMode2242Box)) {
    m_driver->SetMode2242(1);
    // Read after the mode is switched on, so that the refilled combos select what the driver holds
    // in that mode. Switching it off refreshes only the controls.
    LoadCurrentValues();
    for (const int id : {kCombo2219, kCombo2221, kCombo2225}) Combo(id)->clear();
    m_lists->BuildSources(Options(), false);
    m_lists->BuildList2221(Options());
    FillCombo(m_lists->List2219(), Combo(kCombo2219), m_savedSel2219);
    FillCombo(m_lists->List2221(), Combo(kCombo2221), m_savedSel2221);
    FillCombo(m_lists->List2225(), Combo(kCombo2225), m_savedSel2225);
    FillCombo(m_lists->Sources(), Combo(kSourceCombo), m_savedSel2223);
  } else {
    m_driver->SetMode2242(0);
  }
  UpdateControls();
}

void CPrintConfigDlg::OnOption2243Clicked() { m_driver->SetOption2243(IsChecked(kOption2243Box)); }

// The job prints what the dialog shows: both numeric fields are taken in first, whether or not
// they lost the focus, and the layout is kept for the next opening.
void CPrintConfigDlg::OnPrint() {
  if (m_driver->PrinterName().compare(m_snapshot->PrinterName(), Qt::CaseInsensitive) != 0) m_printerChanged = 1;
  CommitCopies();
  CommitScale();
  // Kept before the job starts, so these choices reach the next opening even if the job does not
  // run.
  m_savedScale = m_scalePercent;
  m_savedLayout = m_layoutMode;
  m_savedOrient = m_orientOption;
  PrintJobSettings settings;
  settings.host = m_host;
  // The settings only lend the driver, the snapshot and the window; the dialog goes on owning
  // them, and the two callbacks below are bound to it as well.
  settings.driver = m_driver.get();
  settings.snapshot = m_snapshot.get();
  settings.printerName = m_printerName;
  settings.layoutMode = m_layoutMode;
  settings.orientOption = m_orientOption;
  settings.scalePercent = m_scalePercent;
  settings.singleImage = m_singleImage;
  settings.dialog = window_;
  settings.saveSelections = [this] { SaveSelections(); };
  settings.setPaper = [this](int paperId) { return SetPaper(static_cast<uint16_t>(paperId)) != FALSE; };
  const PrintJobOutcome outcome = RunPrintJob(settings);
  // A job that did not run leaves the dialog open with its single image still set, so Print can be
  // tried again.
  if (!outcome.ran) return;
  // Once a job has run the single image is dropped, even if the outcome keeps the dialog open.
  m_singleImage = nullptr;
  if (outcome.CloseDialog()) EndDialog(IDOK);
}

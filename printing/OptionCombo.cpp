/*
 * Notes the selected value before clearing the combo, then selects by value, because an entry's
 * row can change between fills.
 */
#include "printing/OptionCombo.h"

#include <QComboBox>

void FillCombo(const OptionList& list, QComboBox* combo, int32_t savedSelection) {
  const int32_t remembered = combo->currentIndex() >= 0 ? combo->currentData().toInt() : savedSelection;
  combo->clear();
  int selected = 0;
  for (const OptionEntry& entry : list) {
    if (!entry.enabled) continue;
    combo->addItem(entry.name, entry.value);
    // Disabled entries take no row, so the index comes from the combo, not the list.
    if (entry.value == remembered) selected = combo->count() - 1;
  }
  if (combo->count() > 0) combo->setCurrentIndex(selected);
}

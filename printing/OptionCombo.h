#pragma once

#include "printing/PrintOptionLists.h"

class QComboBox;

// Refills `combo` with the enabled entries of `list`, each carrying its value as item data, and
// keeps the selected value: the combo's own selection, or `savedSelection` when it has none.
// When that value is no longer offered the first entry is selected. Refilling never emits
// `activated`, so the dialog's handlers run only on the user's choice.
void FillCombo(const OptionList& list, QComboBox* combo, int32_t savedSelection);

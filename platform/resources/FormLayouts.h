#pragma once

#include <QByteArray>

// Whether no widget of a form text holds more than one layout. Qt's form loader makes a second
// layout for such a widget, cannot install it, and leaks it, so such a form is refused before
// it is loaded. Form text that is not well-formed passes: the loader refuses it itself.
bool EachWidgetHasAtMostOneLayout(const QByteArray& form);

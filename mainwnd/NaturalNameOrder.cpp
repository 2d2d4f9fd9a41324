#include "mainwnd/NaturalNameOrder.h"

#include <QLocale>

namespace {

// The C locale's collation compares code by code and knows no numbers; the general order of
// English letters stands in for it.
QLocale CollationLocale() {
  const QLocale session;
  return session.language() == QLocale::C ? QLocale(QLocale::English) : session;
}

}  // namespace

NaturalNameOrder::NaturalNameOrder() : collator_(CollationLocale()) {
  collator_.setNumericMode(true);
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

// Names that differ only in letter case keep one order on every file system.
bool NaturalNameOrder::operator()(const QString& a, const QString& b) const {
  const int order = collator_.compare(a, b);
  return order != 0 ? order < 0 : a < b;
}

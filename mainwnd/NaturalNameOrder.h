#pragma once

#include <QCollator>
#include <QString>

// Names in the order file managers list them: as the session's language sorts its letters,
// letter case aside, and runs of digits by their value ("photo 9" before "photo 10").
class NaturalNameOrder {
 public:
  NaturalNameOrder();
  bool operator()(const QString& a, const QString& b) const;

 private:
  QCollator collator_;
};

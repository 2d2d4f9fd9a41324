#pragma once

#include <QObject>

class QComboBox;

// While it lives, every combo box of the application gets a CComboListNoFind in place of the
// list it comes with, and an editable one no inline completion: typed text selects an entry
// only when it is the whole entry. Made once at start-up, before the first window.
class CDisComboFind : public QObject {
  Q_OBJECT

 public:
  CDisComboFind();
  ~CDisComboFind() override;

  // Gives `combo` the whole-entry list now (done for every combo box before it is first shown).
  static void Apply(QComboBox* combo);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

#include "mainwnd/controls/DisComboFind.h"

#include "mainwnd/controls/ComboListNoFind.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

CDisComboFind::CDisComboFind() { QCoreApplication::instance()->installEventFilter(this); }

CDisComboFind::~CDisComboFind() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void CDisComboFind::Apply(QComboBox* combo) {
  // Inline completion would fill in the first entry that begins with the typed text.
  if (combo->isEditable()) combo->setCompleter(nullptr);
  // Only the list a combo box comes with is replaced: a list its owner chose stays theirs.
  if (qstrcmp(combo->view()->metaObject()->className(), "QComboBoxListView") != 0) return;
  // The stock list's delegate draws the entries the way the style draws a combo box's list:
  // it moves to the new list instead of going with the old one.
  QAbstractItemDelegate* delegate = combo->itemDelegate();
  delegate->setParent(combo);
  auto* list = new CComboListNoFind(combo);
  combo->setView(list);
  list->setItemDelegate(delegate);
  // The new list shows the same entries as the one it replaces.
  list->setRootIndex(combo->rootModelIndex());
  list->setModelColumn(combo->modelColumn());
}

bool CDisComboFind::eventFilter(QObject* watched, QEvent* event) {
  // Polish comes once, before a combo box is first shown or measured.
  if (event->type() == QEvent::Polish) {
    if (auto* combo = qobject_cast<QComboBox*>(watched)) Apply(combo);
  }
  return QObject::eventFilter(watched, event);
}

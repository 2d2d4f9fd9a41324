/*
 * Each call extends or restarts one search text, which is then compared with whole entries of the
 * shown column, from the current row on.
 */
#include "mainwnd/controls/ComboListNoFind.h"

#include <QApplication>

CComboListNoFind::CComboListNoFind(QWidget* parent) : QListView(parent) {}

QString CComboListNoFind::TypedText(const QString& search) {
  const bool continues = sinceLastKey_.isValid() && !search.isEmpty() &&
                         sinceLastKey_.elapsed() <= QApplication::keyboardInputInterval();
  sinceLastKey_.start();
  typed_ = continues ? typed_ + search : search;
  return typed_;
}

void CComboListNoFind::keyboardSearch(const QString& search) {
  const QString text = TypedText(search);
  if (!model()) return;
  const QModelIndex first = model()->index(0, modelColumn(), rootIndex());
  if (!first.isValid()) return;
  const QModelIndex start = currentIndex().isValid() ? currentIndex() : first;
  // Starting at the current entry keeps it selected while it still matches; wrapping reaches the
  // entries above it.
  const QModelIndexList found =
      model()->match(start, Qt::DisplayRole, text, 1, Qt::MatchFixedString | Qt::MatchWrap);
  if (!found.isEmpty()) setCurrentIndex(found.first());
}

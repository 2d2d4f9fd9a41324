#pragma once

#include <QStyledItemDelegate>

// Draws items as the view's usual delegate does, and shows their tooltips as plain text: for
// views whose items carry names from outside, which are never to be read as markup.
class PlainToolTipDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

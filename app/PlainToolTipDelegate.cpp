/*
 * Answers an item view's tooltip events itself, passing the item's text through AsToolTip before
 * QToolTip shows it; all other events go to the base class.
 */
#include "app/PlainToolTipDelegate.h"

#include "app/OutsideText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

bool PlainToolTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  if (!event || !view || event->type() != QEvent::ToolTip)
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  // Without a valid item the text is empty, and showText then hides the current tip.
  const QString tip = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
  QToolTip::showText(event->globalPos(), AsToolTip(tip), view->viewport(), view->visualRect(index));
  event->setAccepted(!tip.isEmpty());
  return true;
}

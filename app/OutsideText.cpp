#include "app/OutsideText.h"

#include <QTextDocument>

QString AsMenuText(const QString& text) {
  QString escaped = text;
  return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString AsWindowTitle(const QString& text) {
  QString escaped = text;
  return escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

// Tooltips are read as markup only when they look like it; such a text is given as markup that
// spells out its characters.
QString AsToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QLatin1String("<p style='white-space:pre'>") + text.toHtmlEscaped() + QLatin1String("</p>");
}

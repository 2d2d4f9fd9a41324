/*
 * Fetches texts from the current resource library and fills their places in a single pass, so a
 * "%s" inside an argument is not expanded.
 */
#include "app/ResString.h"

#include "platform/resources/ResourceLibrary.h"

QString LoadResString(uint32_t id) {
  const ResourceLibrary* library = CurrentResources();
  return library ? library->String(id) : QString();
}

QString FormatResText(const QString& text, const QStringList& arguments) {
  QString out;
  qsizetype next = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const QChar directive = i + 1 < text.size() ? text[i + 1] : QChar();
    // A percent sign at the end or before another character is ordinary text: "50% off" comes out
    // unchanged.
    if (c != '%' || (directive != 's' && directive != 'd' && directive != '%')) {
      out += c;
      continue;
    }
    ++i;
    if (directive == '%') {
      out += '%';
    } else if (next < arguments.size()) {
      out += arguments[next++];
    }
  }
  return out;
}

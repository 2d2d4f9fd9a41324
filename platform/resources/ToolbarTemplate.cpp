/*
 * Reads a toolbar script line by line and gives up at the first unknown word, wrong word count or
 * bad number. Statements may come in any order, and a repeated size or bitmap replaces the earlier
 * one.
 */
#include "platform/resources/ToolbarTemplate.h"

#include <QList>

std::optional<ToolbarTemplate> ParseToolbarTemplate(const QByteArray& script) {
  ToolbarTemplate result;
  for (const QByteArray& rawLine : script.split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QList<QByteArray> words = line.simplified().split(' ');
    // Two flags, because a good height would overwrite the failure of a bad width.
    bool ok = true, ok2 = true;
    if (words[0] == "size" && words.size() == 3) {
      result.pictureSize = QSize(words[1].toInt(&ok), words[2].toInt(&ok2));
    } else if (words[0] == "bitmap" && words.size() == 2) {
      result.bitmapId = words[1].toInt(&ok);
    } else if (words[0] == "button" && words.size() == 2) {
      result.commands.append(words[1].toInt(&ok));
    } else {
      return std::nullopt;
    }
    if (!ok || !ok2) return std::nullopt;
  }
  // A missing size is still QSize's invalid default.
  if (!result.pictureSize.isValid() || result.pictureSize.isEmpty() || result.commands.isEmpty()) return std::nullopt;
  return result;
}

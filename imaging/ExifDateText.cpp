/*
 * Matches the text against one pattern, range-checks its six numbers and prints them zero-padded,
 * so "2026/9/4 8:15:02" becomes "2026:09:04 08:15:02".
 */
#include "imaging/ExifDateText.h"

#include <QRegularExpression>

std::optional<QString> ExifDateText(const QString& text) {
  static const QRegularExpression kDateTime(
      QStringLiteral(R"(^\s*(\d{4})\D(\d{1,2})\D(\d{1,2})[ T](\d{1,2}):(\d{1,2}):(\d{1,2})\s*$)"));
  const QRegularExpressionMatch match = kDateTime.match(text);
  if (!match.hasMatch()) return std::nullopt;
  int fields[6];
  for (int i = 0; i < 6; ++i) fields[i] = match.captured(i + 1).toInt();
  const auto [year, month, day, hour, minute, second] = fields;
  // The pattern captures digits without a sign, so hour, minute and second need only an upper
  // bound.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return QString::asprintf("%04d:%02d:%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

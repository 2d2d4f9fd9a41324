#pragma once

#include <QString>

#include <optional>

// A date and time as Exif stores it, "YYYY:MM:DD HH:MM:SS", from the text the shooting
// information shows ("2026/09/14 08:15:02", "2026:09:14 08:15:02", "2026-09-14 08:15:02"):
// any one character between the date's numbers, a blank or "T" before the time. Nothing when the
// text holds no whole date and time, or a field out of its range.
std::optional<QString> ExifDateText(const QString& text);

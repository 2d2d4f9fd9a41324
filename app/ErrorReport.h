#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// The program's error numbers travel in the upper 16 bits of a 32-bit code.
constexpr uint32_t ErrorCode(uint16_t number) { return static_cast<uint32_t>(number) << 16; }

struct ErrorTableRow {
  uint16_t number;
  uint32_t stringId;
  unsigned buttons;
  unsigned icon;
};

// The row of an error number (the first one in table order), or null.
const ErrorTableRow* FindErrorRow(uint16_t number);

// Shows the message of the error's row, its details filled in, captioned with the application
// title, and returns the answer; 0 without showing anything when the number is not in the
// table.
int ReportError(uint32_t code, const QString& detail1 = {}, const QString& detail2 = {});
// The same, owned by `owner`: for a message shown while a window that is not the active modal
// dialog (a progress window kept on top of it) is up, so the message comes above that window.
// A null owner picks the owner as ReportError does.
int ReportErrorOver(QWidget* owner, uint32_t code, const QString& detail1 = {}, const QString& detail2 = {});

// The plain box for a missing resource library: no texts can be loaded yet.
void ReportMissingResourceLibrary();

inline constexpr uint32_t kAppTitleStringId = 5046;

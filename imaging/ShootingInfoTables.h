#pragma once

// The coded shooting values and the string resources that show them. A table is a list of
// (string identifier, value) rows ending with a terminator value: -1, or -99 for the camera
// light-source table, where -1 is a real value.

#include <QString>

#include <cstdint>
#include <optional>

struct ValueTableRow {
  int32_t stringId;
  int32_t value;
};

struct ValueTable {
  const ValueTableRow* rows;
  int32_t terminator;
};

extern const ValueTable kExifExposureProgramTable;
extern const ValueTable kExifMeteringModeTable;
extern const ValueTable kExifLightSourceTable;
extern const ValueTable kExifFlashTable;
extern const ValueTable kCameraExposureProgramTable;
extern const ValueTable kCameraMeteringModeTable;
extern const ValueTable kCameraLightSourceTable;
extern const ValueTable kCameraFlashTable;

// String shown as subject distance when none is known.
inline constexpr uint32_t kUnknownSubjectDistanceString = 5165;

// The string identifier for `value`, walking the whole table (the last match wins); 0 when
// the value is not in it.
uint32_t LookupStringId(const ValueTable& table, int32_t value);
// The text for `value`; empty when the value is not in the table or the string is missing.
QString LookupText(const ValueTable& table, int32_t value);
// The value whose text equals `text` ignoring case (the first such row), for writing a field
// back as its tag. An empty text matches nothing.
std::optional<int32_t> ReverseLookup(const ValueTable& table, const QString& text);
// A string of the loaded resource library; empty when none is loaded or it lacks the string.
QString ResourceString(uint32_t id);

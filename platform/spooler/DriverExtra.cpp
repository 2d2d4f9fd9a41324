/*
 * Handles the driver data that lies directly behind a DEVMODEW in the same buffer. StampDevMode
 * comes first and marks the buffer; IsDevModeOf recognises that mark later. ReadChoices and
 * WriteChoices turn the option map into text and back. They do not check the layout, so the caller
 * must know that the buffer has it.
 */
#include "platform/spooler/DriverExtra.h"

#include <cstring>

namespace {
constexpr char kMagic[4] = {'Z', 'P', 'P', 'D'};

const DriverExtra* ExtraOf(const DEVMODEW* devMode) {
  return reinterpret_cast<const DriverExtra*>(reinterpret_cast<const char*>(devMode) + sizeof(DEVMODEW));
}

DriverExtra* ExtraOf(DEVMODEW* devMode) {
  return reinterpret_cast<DriverExtra*>(reinterpret_cast<char*>(devMode) + sizeof(DEVMODEW));
}

// strnlen stops at the field's end, so a field without a terminator is not read past its capacity.
QByteArray BoundedString(const char* text, size_t capacity) { return QByteArray(text, strnlen(text, capacity)); }
}  // namespace

bool IsDevModeOf(const DEVMODEW* devMode, const QString& queue) {
  // The sizes are compared before the extra part is touched, since another driver's device mode
  // may have less data behind it.
  if (!devMode || devMode->dmSize != sizeof(DEVMODEW) || devMode->dmDriverExtra != kDriverExtraSize) return false;
  const DriverExtra* extra = ExtraOf(devMode);
  return std::memcmp(extra->magic, kMagic, sizeof kMagic) == 0 &&
         BoundedString(extra->queue, sizeof extra->queue) == queue.toUtf8();
}

void StampDevMode(DEVMODEW* devMode, const QString& queue) {
  devMode->dmSpecVersion = DM_SPECVERSION;
  devMode->dmSize = sizeof(DEVMODEW);
  devMode->dmDriverExtra = kDriverExtraSize;
  // At most 31 UTF-16 units are copied and no terminator; the zero-filled buffer supplies it.
  const QString shortName = queue.left(31);
  std::memcpy(devMode->dmDeviceName, shortName.utf16(), shortName.size() * sizeof(char16_t));
  DriverExtra* extra = ExtraOf(devMode);
  std::memcpy(extra->magic, kMagic, sizeof kMagic);
  // The name is cut to 127 bytes, so the last byte of the field stays zero.
  const QByteArray name = queue.toUtf8().left(sizeof extra->queue - 1);
  std::memcpy(extra->queue, name.constData(), name.size());
}

OptionChoices ReadChoices(const DEVMODEW* devMode) {
  OptionChoices choices;
  const DriverExtra* extra = ExtraOf(devMode);
  const QByteArray text = BoundedString(extra->choices, sizeof extra->choices);
  for (const QByteArray& line : text.split('\n')) {
    // The first "=" splits the line, so a value may itself contain one. Lines without a key are
    // dropped, as is the empty piece after the last newline.
    const int equals = line.indexOf('=');
    if (equals > 0) choices.insert(line.left(equals), line.mid(equals + 1));
  }
  return choices;
}

bool WriteChoices(DEVMODEW* devMode, const OptionChoices& choices) {
  QByteArray text;
  for (auto it = choices.cbegin(); it != choices.cend(); ++it) text += it.key() + '=' + it.value() + '\n';
  DriverExtra* extra = ExtraOf(devMode);
  // The text may take 1915 of the 1916 bytes, which leaves one for the terminator. The test comes
  // before the memset so that a refusal leaves the old choices intact.
  if (text.size() >= static_cast<int>(sizeof extra->choices)) return false;
  std::memset(extra->choices, 0, sizeof extra->choices);
  std::memcpy(extra->choices, text.constData(), text.size());
  return true;
}

#pragma once

// The driver's part of a device mode: which queue it belongs to and the choices of the queue's
// PPD options other than paper size and source (those live in the public fields). The spooler
// and the maker's driver library share this layout.

#include "platform/spooler/SpoolerTypes.h"

#include <QByteArray>
#include <QMap>

struct DriverExtra {
  char magic[4];       // "ZPPD"
  char queue[128];     // the queue's name, UTF-8, zero-terminated
  char choices[1916];  // "Option=Choice\n" lines, zero-terminated
};

inline constexpr WORD kDriverExtraSize = sizeof(DriverExtra);
inline constexpr int kDevModeSize = sizeof(DEVMODEW) + sizeof(DriverExtra);

using OptionChoices = QMap<QByteArray, QByteArray>;

// True when `devMode` has our layout and was made for `queue`.
bool IsDevModeOf(const DEVMODEW* devMode, const QString& queue);

// Stamps the layout and the queue into a zero-filled buffer of kDevModeSize bytes.
void StampDevMode(DEVMODEW* devMode, const QString& queue);

OptionChoices ReadChoices(const DEVMODEW* devMode);

// Fails, changing nothing, when the choices do not fit.
bool WriteChoices(DEVMODEW* devMode, const OptionChoices& choices);

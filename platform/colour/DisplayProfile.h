#pragma once

// The colours the screen shows: colord's profile for the display where colord runs, else the
// profile X colour tools put on the root window (the _ICC_PROFILE atom, only on X), else sRGB.

#include "platform/colour/IccProfile.h"

#include <QString>

#include <optional>

class QDBusConnection;
class QScreen;

// The profile colord on `bus` assigns to the display output named `outputName` ("DP-1"); when no
// device carries that name and colord knows exactly one display, that display's. Nullopt when
// colord does not answer (within half a second) or assigns none.
std::optional<IccProfile> ColordDisplayProfile(const QDBusConnection& bus, const QString& outputName);
// The profile on the X root window for screen `screenNumber` (_ICC_PROFILE, _ICC_PROFILE_1, ...);
// nullopt when the program does not run on X or the property holds no profile.
std::optional<IccProfile> XRootWindowProfile(int screenNumber);
// The lookup above for `screen`, over the system bus.
IccProfile DisplayProfileOf(const QScreen& screen);

// The primary screen's profile, looked up once for the run; sRGB without a screen.
const IccProfile& ScreenProfile();

#pragma once

// The RGB output profiles installed for the user and the system, where colour-managed Linux
// programs keep them: $XDG_DATA_HOME/icc, ~/.color/icc and color/icc below each of
// $XDG_DATA_DIRS.

#include <QString>

#include <vector>

struct InstalledProfile {
  QString path;
  QString description;  // the profile's own, else its file name
};

// Sorted by description; a file that is no RGB profile is left out.
std::vector<InstalledProfile> InstalledOutputProfiles();

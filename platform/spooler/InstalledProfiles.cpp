/*
 * Lists the ICC files a page could be converted to, for display in the property sheet.
 * InstalledOutputProfiles walks every folder ProfileFolders names and passes each file through
 * LoadOutputProfile; nothing is cached, so each call reads the files again.
 */
#include "platform/spooler/InstalledProfiles.h"

#include "platform/spooler/OutputColour.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

QStringList ProfileFolders() {
  QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/icc",
                      QDir::homePath() + "/.color/icc"};
  // Qt puts the user's own data folder in this list too, so its color/icc is searched beside its
  // icc.
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + "/color/icc";
  folders.removeDuplicates();
  return folders;
}

}  // namespace

std::vector<InstalledProfile> InstalledOutputProfiles() {
  std::vector<InstalledProfile> profiles;
  for (const QString& folder : ProfileFolders()) {
    QDirIterator files(folder, {"*.icc", "*.icm", "*.ICC", "*.ICM"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      // Only the path matters here; intent and compensation keep their defaults, which loading
      // ignores.
      const std::optional<IccProfile> profile = LoadOutputProfile({path});
      if (!profile) continue;
      const QString description = profile->Description();
      profiles.push_back({path, description.isEmpty() ? QFileInfo(path).fileName() : description});
    }
  }
  std::sort(profiles.begin(), profiles.end(), [](const InstalledProfile& a, const InstalledProfile& b) {
    return QString::localeAwareCompare(a.description, b.description) < 0;
  });
  return profiles;
}

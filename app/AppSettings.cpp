/*
 * Fills the settings record with its start values and turns its file-type flags into one bit mask.
 * The first-run values are laid over a blank record, with ResetStartFolder supplying the folders
 * and the screen size going into both window records.
 */
#include "app/AppSettings.h"

#include "app/FileUtils.h"

uint32_t FileTypeMask(const AppSettings& settings) {
  // With only JPEG and TIFF shown the mask is 0x01 | 0x04 = 0x05.
  uint32_t mask = 0;
  if (settings.showJpeg == 1) mask |= kTypeJpeg;
  if (settings.showKdr == 1) mask |= kTypeKdr;
  if (settings.showTiff == 1) mask |= kTypeTiff;
  if (settings.spareType5 == 1) mask |= kTypeSpare5;
  if (settings.spareType6 == 1) mask |= kTypeSpare6;
  if (settings.showKd2 == 1) mask |= kTypeKd2;
  return mask;
}

void ResetSettings(AppSettings* settings) {
  if (settings) *settings = AppSettings{};
}

BOOL ApplyDefaultSettings(AppSettings* settings) {
  if (!settings) return FALSE;
  // The assignment below blanks the whole record, so the launcher lists are copied out first and
  // put back afterwards.
  const QStringList launcherNames = settings->launcherNames;
  const QStringList launcherPaths = settings->launcherPaths;
  *settings = AppSettings{};
  settings->launcherNames = launcherNames;
  settings->launcherPaths = launcherPaths;
  ResetStartFolder(settings, CSIDL_PERSONAL);

  const SIZE screen = ScreenSizeOf(nullptr);
  settings->mainWindow = {{150, 150, 1100, 800}, kWindowStateNormal, screen.cx, screen.cy};
  settings->preview = {{161, 235, 1139, 994}, kWindowStateNormal, screen.cx, screen.cy};
  settings->zoom = 100;
  settings->fit = 1;
  return TRUE;
}

void ResetStartFolder(AppSettings* settings, int csidl) {
  if (!settings) return;
  const QString folder = GetSpecialFolderPath(csidl);
  settings->startRule = 0;
  settings->lastFolder = folder;
  settings->fixedFolder = folder;
  settings->lastTreePath = folder;
}

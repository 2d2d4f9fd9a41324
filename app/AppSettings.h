#pragma once

#include "app/WindowPlacement.h"

#include <QString>
#include <QStringList>

// Everything the program keeps between runs, in the order of the settings file.
struct AppSettings {
  int32_t startRule = 0;  // 0 start in the last folder, 1 in the fixed folder
  QString lastFolder;
  QString fixedFolder;
  QString lastTreePath;
  int32_t thumbnailSize = 0;  // 0 large, 1 medium, 2 small
  int32_t qualityOption = 0;  // 1: images added to the work list get the correction flag
  int32_t rawConversion = 0;  // 1: RAW images are handed off as JPEG copies
  int32_t sortOrder = 0;      // 0 name, 1 extension, 2 size, 3 date
  int32_t showJpeg = 1;
  int32_t showKdr = 1;
  int32_t showKd2 = 1;
  int32_t showTiff = 1;
  int32_t spareType5 = 1;  // carried by the settings dialog, never stored
  int32_t spareType6 = 1;
  WindowPlacementRecord mainWindow;
  int32_t treeWidth = 0;  // the folder tree's width the user chose; 0: as wide as its names
  WindowPlacementRecord preview;
  int32_t zoom = 0;
  int32_t fit = 0;
  QStringList launcherNames;
  QStringList launcherPaths;
};

// File-type mask bits (a flag contributes its bit when it equals 1).
inline constexpr uint32_t kTypeJpeg = 0x01;
inline constexpr uint32_t kTypeKdr = 0x02;
inline constexpr uint32_t kTypeTiff = 0x04;
inline constexpr uint32_t kTypeSpare5 = 0x08;
inline constexpr uint32_t kTypeSpare6 = 0x10;
inline constexpr uint32_t kTypeKd2 = 0x20;

uint32_t FileTypeMask(const AppSettings& settings);

inline constexpr int kMaxLauncherEntries = 10;

// Empty strings, zero numbers and rectangles, all file types shown, no launcher entries.
void ResetSettings(AppSettings* settings);
// The values of a first run (the launcher lists are left alone). FALSE for a missing record.
BOOL ApplyDefaultSettings(AppSettings* settings);
// Start rule 0 and the three folders set to the given special folder.
void ResetStartFolder(AppSettings* settings, int csidl);

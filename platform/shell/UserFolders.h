#pragma once

#include <QString>

// Special-folder identifiers the program asks for.
enum Csidl : int {
  CSIDL_DESKTOP = 0x0000,
  CSIDL_PERSONAL = 0x0005,
  CSIDL_DESKTOPDIRECTORY = 0x0010,
  CSIDL_DRIVES = 0x0011,
  CSIDL_NETWORK = 0x0012,
};

// The folder of a special-folder identifier from the XDG user dirs (~/.config/user-dirs.dirs,
// as xdg-user-dir reads it: "$HOME/" is the home folder), falling back to ~/Documents and
// ~/Desktop; "" for an identifier that is no file-system folder or when there is no home. A
// documents folder that does not exist gives the home folder. No folder is created.
QString SpecialFolderPath(int csidl);

// $XDG_DATA_HOME, else $HOME/.local/share; "" when neither is set.
QString UserDataFolder();

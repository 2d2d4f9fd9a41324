#pragma once

#include <QString>

#include <optional>

// A read-only registry made of files. A key is a file: HKEY_LOCAL_MACHINE\A\B\C is
// <root>/HKEY_LOCAL_MACHINE/A/B/C.reg holding "Name=Value" lines (UTF-8); key and value names
// match without regard to case. <root> is $PICTAVO_REGISTRY_DIR, by default
// /etc/xdg/pictavo/registry. The per-user shell-folder values are answered from the XDG
// folders instead of files.
enum class RegistryRoot { LocalMachine, CurrentUser };

// The per-user key whose "Local AppData" and "Local Settings" values name the data folder.
inline const QString kShellFoldersKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// The string value, or nothing when the key file or the value is missing or unreadable (a key
// file that is not a regular file or is absurdly large counts as unreadable).
std::optional<QString> RegistryReadString(RegistryRoot root, const QString& subkey, const QString& valueName);

QString RegistryRootFolder();

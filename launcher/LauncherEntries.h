#pragma once

#include "launcher/QuorvinInstallation.h"

#include <QIcon>
#include <QList>
#include <QStringList>

// The launcher's entries: the settings' name and path lists (entry i is names[i], paths[i]),
// each entry's icon, and whether entry 0 is the poster application. The lists are edited in
// place, so what the user changes reaches the settings file at exit.
class LauncherEntries {
 public:
  static constexpr int kMaxEntries = 10;

  // The lists are read as pairs up to the shorter one; an unpaired tail is dropped.
  LauncherEntries(QStringList& names, QStringList& paths);

  int Count() const { return static_cast<int>(names_.size()); }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }
  const QString& Name(int index) const { return names_[index]; }
  const QString& Path(int index) const { return paths_[index]; }
  QIcon Icon(int index) const { return icons_.value(index); }
  void SetIcon(int index, const QIcon& icon);

  // Entry 0 is the installed poster application.
  bool QuorvinFirst() const { return quorvinFirst_; }
  // The first entry the cascade and the edit dialog list: 1 behind the poster application.
  int FirstOrdinary() const { return quorvinFirst_ ? 1 : 0; }

  void Append(const QString& name, const QString& path, const QIcon& icon);
  // Losing entry 0 loses the poster application's place.
  void Remove(int index);
  void Swap(int first, int second);
  // Whether the program is already an entry (same canonical path, compared exactly).
  bool Contains(const QString& program) const;

  // Matches the entries with the installation: the poster application first while it is
  // declared, no stale poster entry without it, no entry whose program vanished. Returns the
  // loader path of a loader-capable (version 2 or later) installation, else "".
  QString RegisterQuorvin(const QuorvinInstallation& installation);

 private:
  void Insert(int index, const QString& name, const QString& path);
  void RemoveVanished();

  QStringList& names_;
  QStringList& paths_;
  QList<QIcon> icons_;
  bool quorvinFirst_ = false;
};

/*
 * Keeps three parallel lists in step: names and paths, which are references to lists owned
 * elsewhere, and the icons held here. Every insertion, removal and swap must touch all three at
 * the same index. RegisterQuorvin reconciles entry 0 with the installation and then drops entries
 * whose file is gone, while quorvinFirst_ records whether entry 0 is the poster application.
 */
#include "launcher/LauncherEntries.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const QString kQuorvinName = QStringLiteral("Quorvin");

// What an installer declares is taken only when it is a program: a folder or a plain file would
// put a button on the bar that can never start.
bool IsProgramFile(const QString& path) {
  const QFileInfo file(path);
  return file.isFile() && file.isExecutable();
}
}  // namespace

LauncherEntries::LauncherEntries(QStringList& names, QStringList& paths) : names_(names), paths_(paths) {
  const qsizetype pairs = std::min(names_.size(), paths_.size());
  names_.resize(pairs);
  paths_.resize(pairs);
  // Icons start null but at full length, so later index operations fit all three lists.
  icons_.resize(pairs);
}

void LauncherEntries::SetIcon(int index, const QIcon& icon) {
  if (IsValid(index)) icons_[index] = icon;
}

void LauncherEntries::Append(const QString& name, const QString& path, const QIcon& icon) {
  names_.append(name);
  paths_.append(path);
  icons_.append(icon);
}

void LauncherEntries::Insert(int index, const QString& name, const QString& path) {
  names_.insert(index, name);
  paths_.insert(index, path);
  icons_.insert(index, QIcon());
}

void LauncherEntries::Remove(int index) {
  if (!IsValid(index)) return;
  names_.removeAt(index);
  paths_.removeAt(index);
  icons_.removeAt(index);
  if (index == 0) quorvinFirst_ = false;
}

void LauncherEntries::Swap(int first, int second) {
  if (!IsValid(first) || !IsValid(second)) return;
  names_.swapItemsAt(first, second);
  paths_.swapItemsAt(first, second);
  icons_.swapItemsAt(first, second);
}

// A link and its target count as one program. A path that does not exist has no canonical form, so
// it is compared as text instead.
bool LauncherEntries::Contains(const QString& program) const {
  const QString wanted = QFileInfo(program).canonicalFilePath();
  if (wanted.isEmpty()) return paths_.contains(program);
  return std::any_of(paths_.begin(), paths_.end(),
                     [&](const QString& path) { return QFileInfo(path).canonicalFilePath() == wanted; });
}

QString LauncherEntries::RegisterQuorvin(const QuorvinInstallation& installation) {
  QString loaderPath;
  quorvinFirst_ = false;
  if (installation.declared && IsProgramFile(installation.exePath)) {
    const bool atFront = Count() > 0 && IsQuorvinProgram(paths_[0]);
    if (atFront) {
      // The installation may have moved: entry 0 follows it instead of vanishing below.
      paths_[0] = installation.exePath;
    } else {
      // A full list gives up its last entry, index 9, to keep the limit of 10.
      if (Count() >= kMaxEntries) Remove(kMaxEntries - 1);
      Insert(0, kQuorvinName, installation.exePath);
    }
    quorvinFirst_ = true;
    if (PictureChannel(installation) == QuorvinPictureChannel::Loader) loaderPath = installation.loaderPath;
  } else if (Count() > 0 && IsQuorvinProgram(paths_[0])) {
    Remove(0);
  }
  // This may remove entry 0 as well; Remove then clears the flag, and the loader path is withheld
  // below.
  RemoveVanished();
  return quorvinFirst_ ? loaderPath : QString();
}

void LauncherEntries::RemoveVanished() {
  // Runs backwards because a removal shifts the later entries down, and those have been checked
  // already.
  for (int index = Count() - 1; index >= 0; --index) {
    if (!QFileInfo::exists(paths_[index])) Remove(index);
  }
}

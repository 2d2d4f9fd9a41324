#include "app/SettingsFile.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileDocument.h"

#include <algorithm>

namespace {

const QString kEnv = QStringLiteral("ENVINFO");
const QString kView = QStringLiteral("VIEWINFO");
const QString kPrev = QStringLiteral("PREVINFO");
const QString kLaun = QStringLiteral("LAUNINFO");

// Reads through one loaded document with the private-profile rules.
class SettingsReader {
 public:
  explicit SettingsReader(ProfileDocument document) : document_(std::move(document)) {}

  QString String(const QString& section, const QString& key) const {
    return GetProfileString(document_, section, key, QString(), kProfileBufferCapacity);
  }

  int Int(const QString& section, const QString& key, int fallback) const {
    return GetProfileInt(document_, section, key, fallback);
  }

  // Unset file-type flags and flags written as -1 show their type.
  int FileTypeFlag(const QString& key) const {
    const int value = Int(kEnv, key, -1);
    return value == -1 ? 1 : value;
  }

  void Placement(const QString& section, const QString& prefix, WindowPlacementRecord& record) const {
    record.rect.top = Int(section, prefix + "TOP", 0);
    record.rect.bottom = Int(section, prefix + "BOTTOM", 0);
    record.rect.left = Int(section, prefix + "LEFT", 0);
    record.rect.right = Int(section, prefix + "RIGHT", 0);
    record.state = Int(section, prefix + "STATUS", 0);
    record.screenWidth = Int(section, prefix + "WIDTH", 0);
    record.screenHeight = Int(section, prefix + "HEIGHT", 0);
  }

  // Entries up to the first missing or empty one, at most ten.
  QStringList LauncherList(const QString& word) const {
    QStringList list;
    for (int index = 0; index < kMaxLauncherEntries; ++index) {
      const QString value = String(kLaun, LauncherKey(word, index));
      if (value.isEmpty()) break;
      list.append(value);
    }
    return list;
  }

 private:
  ProfileDocument document_;
};

class SettingsWriter {
 public:
  void Int(const QString& section, const QString& key, int value) { Store(section, key, QString::number(value)); }
  void String(const QString& section, const QString& key, const QString& value) {
    Store(section, key, value.left(kProfileBufferCapacity - 1));
  }
  // A path the file cannot give back as it is would name another folder or program: it is
  // stored as a missing value instead, and the reader's fallback for that key applies.
  void Path(const QString& section, const QString& key, const QString& path) {
    Store(section, key, path.size() < kProfileBufferCapacity ? path : QString());
  }

  void Placement(const QString& section, const QString& prefix, const WindowPlacementRecord& record) {
    Int(section, prefix + "TOP", record.rect.top);
    Int(section, prefix + "BOTTOM", record.rect.bottom);
    Int(section, prefix + "LEFT", record.rect.left);
    Int(section, prefix + "RIGHT", record.rect.right);
    Int(section, prefix + "STATUS", record.state);
    Int(section, prefix + "WIDTH", record.screenWidth);
    Int(section, prefix + "HEIGHT", record.screenHeight);
  }

  // Entry by entry, name and path together. The reader ends each list at its first missing
  // value, so an entry the file cannot hold is left out whole: written as a gap it would lose
  // every entry after it and pair the later names with the wrong paths.
  void LauncherLists(const QStringList& names, const QStringList& paths) {
    int stored = 0;
    for (int index = 0; index < std::max(StoredEntries(names), StoredEntries(paths)); ++index) {
      const bool hasName = index < names.size(), hasPath = index < paths.size();
      const QString name = names.value(index).left(kProfileBufferCapacity - 1);
      const QString path = paths.value(index);
      const bool pathFits = Storable(path) && path.size() < kProfileBufferCapacity;
      if ((hasName && !Storable(name)) || (hasPath && !pathFits)) continue;
      if (hasName) String(kLaun, LauncherKey("APPNAME", stored), name);
      if (hasPath) Path(kLaun, LauncherKey("APPPATH", stored), path);
      ++stored;
    }
  }

  bool Save(const QString& path) const { return document_.Save(path); }

 private:
  static int StoredEntries(const QStringList& list) { return std::min<int>(list.size(), kMaxLauncherEntries); }
  // A launcher value the reader gives back as it is; an empty one would end its list.
  static bool Storable(const QString& value) { return !value.isEmpty() && ProfileDocument::CanHold(value); }

  // A value no line can hold is written as a missing one.
  void Store(const QString& section, const QString& key, const QString& value) {
    if (!document_.Set(section, key, value)) document_.Set(section, key, QString());
  }

  ProfileDocument document_;
};

}  // namespace

QString LauncherKey(const QString& word, int index) { return word + QChar(char16_t(u'1' + index)); }

BOOL ReadSettingsFile(const QString& path, AppSettings* settings) {
  std::optional<ProfileDocument> document = settings ? ProfileDocument::Read(path) : std::nullopt;
  if (!document) return FALSE;
  const SettingsReader in(std::move(*document));
  settings->startRule = in.Int(kEnv, "MODE", 0);
  settings->lastFolder = in.String(kEnv, "DIRPATH");
  settings->fixedFolder = in.String(kEnv, "SPECIFIEDPATH");
  settings->lastTreePath = in.String(kEnv, "EXPLORERPATH");
  settings->thumbnailSize = in.Int(kEnv, "THUMBMODE", 0);
  settings->qualityOption = in.Int(kEnv, "VELUMA2", 0);
  settings->rawConversion = in.Int(kEnv, "RAWTOJPEG", 0);
  settings->sortOrder = in.Int(kEnv, "SORTMODE", 0);
  settings->showJpeg = in.FileTypeFlag("JPEG");
  settings->showKdr = in.FileTypeFlag("KDR");
  settings->showKd2 = in.FileTypeFlag("KD2");
  settings->showTiff = in.FileTypeFlag("TIFF");
  in.Placement(kView, "VIEW_", settings->mainWindow);
  settings->treeWidth = std::max(0, in.Int(kView, "VIEW_TREEWIDTH", 0));
  in.Placement(kPrev, "PREV_", settings->preview);
  settings->zoom = in.Int(kPrev, "ZOOM", 0);
  settings->fit = in.Int(kPrev, "VIEWFIT", 0) == 1 ? 1 : 0;
  settings->launcherNames = in.LauncherList("APPNAME");
  settings->launcherPaths = in.LauncherList("APPPATH");
  return TRUE;
}

BOOL WriteSettingsFile(const QString& path, const AppSettings& settings) {
  SettingsWriter out;
  out.Int(kEnv, "MODE", settings.startRule);
  out.Path(kEnv, "DIRPATH", settings.lastFolder);
  out.Path(kEnv, "SPECIFIEDPATH", settings.fixedFolder);
  out.Path(kEnv, "EXPLORERPATH", settings.lastTreePath);
  out.Int(kEnv, "THUMBMODE", settings.thumbnailSize);
  out.Int(kEnv, "VELUMA2", settings.qualityOption);
  out.Int(kEnv, "RAWTOJPEG", settings.rawConversion);
  out.Int(kEnv, "SORTMODE", settings.sortOrder);
  out.Int(kEnv, "JPEG", settings.showJpeg);
  out.Int(kEnv, "KDR", settings.showKdr);
  out.Int(kEnv, "KD2", settings.showKd2);
  out.Int(kEnv, "TIFF", settings.showTiff);
  out.Placement(kView, "VIEW_", settings.mainWindow);
  out.Int(kView, "VIEW_TREEWIDTH", settings.treeWidth);
  out.Int(kPrev, "ZOOM", settings.zoom);
  out.Int(kPrev, "VIEWFIT", settings.fit != 0 ? 1 : 0);
  out.Placement(kPrev, "PREV_", settings.preview);
  out.LauncherLists(settings.launcherNames, settings.launcherPaths);
  out.Save(path);
  return TRUE;
}

void RememberLastFolder(AppSettings* settings, const QString& currentFolder, const QString& treePath) {
  if (!settings) return;
  if (settings->startRule == 0) {
    settings->lastFolder = currentFolder;
    settings->lastTreePath = treePath;
  } else {
    settings->lastTreePath.clear();
  }
}

// Desktop entries are read through GIO, which knows their quoting and localisation rules.
#include <gio/gdesktopappinfo.h>

#include "platform/shell/DesktopEntry.h"

#include "platform/base/NativeName.h"
#include "platform/shell/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives back one reference when the pointer goes out of scope, so each early return in the
// functions below releases the entry it loaded.
template <typename T>
struct GObjectDeleter {
  void operator()(T* object) const { g_object_unref(object); }
};
using AppInfoPtr = std::unique_ptr<GDesktopAppInfo, GObjectDeleter<GDesktopAppInfo>>;

// For text that GLib hands over to its caller: it must go back through g_free, not through delete.
struct GFreeDeleter {
  void operator()(char* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<char, GFreeDeleter>;

QString FromFileSystem(const char* bytes) { return bytes ? NameFromNative(bytes) : QString(); }

// stat follows links, so a link to an executable file passes. The regular-file test is needed
// because access with X_OK also succeeds on a folder that may be searched.
bool IsRunnableFile(const QByteArray& path) {
  struct stat info {};
  return stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && access(path.constData(), X_OK) == 0;
}

struct KeyFileDeleter {
  void operator()(GKeyFile* keys) const { g_key_file_unref(keys); }  // the entry keeps its own reference
};

// The entry is read here, as every outside file is (a FIFO, device or folder answers at once),
// and handed to GIO as text: GIO never opens the path itself.
AppInfoPtr LoadApplicationEntry(const QString& path) {
  const std::optional<QByteArray> content = ReadSmallFile(path, kConfigFileLimit);
  if (!content) return nullptr;
  const std::unique_ptr<GKeyFile, KeyFileDeleter> keys(g_key_file_new());
  if (!g_key_file_load_from_data(keys.get(), content->constData(), gsize(content->size()), G_KEY_FILE_NONE, nullptr))
    return nullptr;
  AppInfoPtr info(g_desktop_app_info_new_from_keyfile(keys.get()));
  // GIO gives null for an entry whose type is not Application, so the pointer is tested first. An
  // entry with Hidden=true counts as deleted; resetting it lets callers handle it like one that
  // cannot be read.
  if (info && g_desktop_app_info_get_is_hidden(info.get())) info.reset();
  return info;
}

// The whole argument has to be the placeholder: "%f" matches, but "--open=%f" does not and so
// counts as a fixed argument in ExecProgram.
bool IsFileOrUrlPlaceholder(const char* argument) {
  const QByteArray text(argument);
  return text == "%f" || text == "%F" || text == "%u" || text == "%U";
}

// Owns the argument vector, so copying is ruled out: two owners would free it twice. g_strfreev
// accepts null, which covers an object whose parse failed or never ran.
struct ParsedExec {
  ParsedExec() = default;
  ParsedExec(const ParsedExec&) = delete;
  ParsedExec& operator=(const ParsedExec&) = delete;
  ~ParsedExec() { g_strfreev(argv); }
  int argc = 0;
  char** argv = nullptr;
};

// The entry's Exec split as the desktop splits it; false when it has none or it cannot be split.
bool ParseExec(GDesktopAppInfo* info, ParsedExec& parsed) {
  OwnedText exec(g_desktop_app_info_get_string(info, "Exec"));
  // A missing Exec gives a null pointer and an empty one a zero first character; both stop here.
  // GLib reports text without words as an error, so after success argc is at least 1 and argv[0]
  // may be read.
  return exec && *exec && g_shell_parse_argv(exec.get(), &parsed.argc, &parsed.argv, nullptr);
}

// The program of an entry's Exec; with `plain`, only when Exec adds nothing to the files it is
// given (a fixed argument would be lost on a launcher button).
QString ExecProgram(GDesktopAppInfo* info, bool plain) {
  ParsedExec parsed;
  if (!ParseExec(info, parsed)) return {};
  const int argc = parsed.argc;
  char** argv = parsed.argv;
  // With `plain`, "viewer" (argc 1) and "viewer %F" (argc 2) pass, while "viewer --new" and
  // "viewer --new %F" (argc 3) give "".
  if (plain && (argc > 2 || (argc == 2 && !IsFileOrUrlPlaceholder(argv[1])))) return {};
  const QByteArray program(argv[0]);
  // A program with a slash in it must be absolute: "bin/tool" gives "", since it would otherwise
  // be resolved against this process's current folder. Names without a slash go on to the PATH
  // lookup.
  if (program.contains('/')) return program.startsWith('/') && IsRunnableFile(program) ? FromFileSystem(program) : QString();
  OwnedText found(g_find_program_in_path(argv[0]));
  return found && IsRunnableFile(found.get()) ? FromFileSystem(found.get()) : QString();
}

bool IsDesktopFileName(const QString& path) { return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive); }

}  // namespace

// The order of the tests decides the answer. A link is a Shortcut even when it dangles, because
// lstat looks at the link itself. A folder named "x.desktop" is ruled out before its name is
// looked at, and a desktop file with its execute bit set is a Shortcut, not a Program.
LaunchableKind ClassifyLaunchable(const QString& path) {
  struct stat info {};
  const QByteArray bytes = NativeName(path);
  if (lstat(bytes.constData(), &info) != 0) return LaunchableKind::None;
  if (S_ISLNK(info.st_mode)) return LaunchableKind::Shortcut;
  if (!S_ISREG(info.st_mode)) return LaunchableKind::None;
  if (IsDesktopFileName(path)) return LaunchableKind::Shortcut;
  return access(bytes.constData(), X_OK) == 0 ? LaunchableKind::Program : LaunchableKind::None;
}

QString ReadShortcutTarget(const QString& path) {
  const QFileInfo file(path);
  if (file.isSymLink()) {
    const QString target = file.canonicalFilePath();  // "" for a dangling link or a loop
    if (target.isEmpty()) return {};
    // canonicalFilePath has already resolved the whole chain of links, so the recursive call gets
    // a path that is no link and goes on to read the entry.
    if (IsDesktopFileName(target)) return ReadShortcutTarget(target);
    return IsRunnableFile(NativeName(target)) ? target : QString();
  }
  if (!IsDesktopFileName(path)) return {};
  const AppInfoPtr info = LoadApplicationEntry(path);
  return info ? ExecProgram(info.get(), true) : QString();
}

EntryStartMode DesktopEntryStartMode(const QString& path) {
  const QFileInfo file(path);
  const QString entry = file.isSymLink() ? file.canonicalFilePath() : path;
  if (!IsDesktopFileName(entry)) return EntryStartMode::Plain;
  const AppInfoPtr info = LoadApplicationEntry(entry);
  if (!info) return EntryStartMode::Plain;
  // Tested before Exec, so an entry with both Terminal=true and "%f" is InTerminal.
  if (g_desktop_app_info_get_boolean(info.get(), "Terminal")) return EntryStartMode::InTerminal;
  ParsedExec parsed;
  if (!ParseExec(info.get(), parsed)) return EntryStartMode::Plain;
  // "%F" and "%U" take a whole list and stay Plain. So does "viewer -x %f", whose argc is 3;
  // ReadShortcutTarget finds no program for such an entry either.
  const bool oneFile = parsed.argc == 2 && (qstrcmp(parsed.argv[1], "%f") == 0 || qstrcmp(parsed.argv[1], "%u") == 0);
  return oneFile ? EntryStartMode::OneFilePerStart : EntryStartMode::Plain;
}

QString DesktopEntryName(const QString& path) {
  const AppInfoPtr info = LoadApplicationEntry(path);
  if (!info) return {};
  QString name = QString::fromUtf8(g_app_info_get_name(G_APP_INFO(info.get())));
  // The pair goes first: replacing single characters first would turn one "\r\n" into two spaces.
  name.replace(QLatin1String("\r\n"), QLatin1String(" "));
  name.replace(QLatin1Char('\r'), QLatin1Char(' '));
  name.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return name;
}

QString DesktopEntryIcon(const QString& path) {
  const AppInfoPtr info = LoadApplicationEntry(path);
  if (!info) return {};
  OwnedText icon(g_desktop_app_info_get_string(info.get(), "Icon"));
  return icon ? QString::fromUtf8(icon.get()) : QString();
}

QString InstalledEntryIcon(const QString& program) {
  // Built on the first call and kept until the process ends, so entries installed later are not
  // found. The language makes concurrent first calls wait for one initialisation.
  static const QHash<QString, QString> iconByProgram = [] {
    QHash<QString, QString> index;
    GList* all = g_app_info_get_all();
    for (GList* node = all; node; node = node->next) {
      auto* info = G_DESKTOP_APP_INFO(node->data);
      OwnedText icon(g_desktop_app_info_get_string(info, "Icon"));
      // `plain` is false here, so "app --new-window %U" is still indexed under its program. When
      // ExecProgram finds nothing, the canonical path is empty and the entry is skipped below.
      const QString canonical = QFileInfo(ExecProgram(info, false)).canonicalFilePath();
      // The first entry with an icon wins for a program; one without an icon does not take the
      // place of a later one that has it.
      if (icon && *icon && !canonical.isEmpty() && !index.contains(canonical))
        index.insert(canonical, QString::fromUtf8(icon.get()));
    }
    // The list and one reference to each element belong to the caller, so both are released here.
    g_list_free_full(all, g_object_unref);
    return index;
  }();
  // A program that does not exist has an empty canonical path, which is never a key, so the lookup
  // gives "".
  return iconByProgram.value(QFileInfo(program).canonicalFilePath());
}

// Times the launcher of the real main window, offscreen.
//   pictavo-bench-launcher launch REPS PROGRAM DESKTOP PICTURE...
// Entry 0 runs PROGRAM (the recording program, which writes into $PICTAVO_RECORD_DIR), the
// pictures are in the work list and all selected. Each round times CLauncher::Launch until the
// program has written its record, then `gio launch DESKTOP PICTURE...` (DESKTOP runs the same
// program with %F) until it has; REPS rounds, medians printed.
//   pictavo-bench-launcher buttons REPS PROGRAM...
// Up to ten PROGRAMs, whose installed desktop entries name their icons, added to the empty bar
// as a drop adds them (icons looked up, buttons made and painted), then the buttons rebuilt
// (median of REPS).
#include "app/root/KestoApp.h"
#include "bench/BenchApp.h"
#include "catalogue/KestoDoc.h"
#include "launcher/Launcher.h"
#include "mainwnd/MainFrame.h"
#include "viewer/LowerPaneFrame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char** environ;

namespace {

constexpr int kRecordTimeoutMs = 20000;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Milliseconds(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

// Watches the record folder for the marker the recording program creates last.
class RecordWatch {
 public:
  explicit RecordWatch(const QString& folder) : folder_(folder) {
    fd_ = inotify_init1(IN_CLOEXEC);
    if (fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~RecordWatch() {
    if (fd_ >= 0) close(fd_);
  }
  RecordWatch(const RecordWatch&) = delete;
  RecordWatch& operator=(const RecordWatch&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // Blocks until a run has finished recording; the number of arguments it got, or -1 when
  // none finished in time. The run's record is removed.
  int WaitForRun() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kRecordTimeoutMs) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(kRecordTimeoutMs - clock.elapsed())) <= 0) return -1;
      alignas(inotify_event) char buffer[4096];
      const ssize_t length = read(fd_, buffer, sizeof buffer);
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        const QString name = event->len ? QFile::decodeName(event->name) : QString();
        if (name.endsWith(QLatin1String(".done"))) return TakeRun(name.chopped(5));
      }
    }
    return -1;
  }

 private:
  int TakeRun(const QString& run) {
    QFile argv(folder_ + QLatin1Char('/') + run + QLatin1String("/argv"));
    const int count = argv.open(QIODevice::ReadOnly) ? static_cast<int>(argv.readAll().count('\0')) : -1;
    QDir(folder_ + QLatin1Char('/') + run).removeRecursively();
    QFile::remove(folder_ + QLatin1Char('/') + run + QLatin1String(".done"));
    return count;
  }

  QString folder_;
  int fd_ = -1;
};

// `gio launch`, started as a shell-free script would start it; its pid, or -1.
pid_t StartGioLaunch(const QString& desktopFile, const QStringList& pictures) {
  std::vector<QByteArray> arguments{"gio", "launch", QFile::encodeName(desktopFile)};
  for (const QString& picture : pictures) arguments.push_back(QFile::encodeName(picture));
  std::vector<char*> argv;
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawnp(&pid, "gio", nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The application with these launcher entries and its main window shown, as a user sees it.
std::unique_ptr<CKestoApp> MakeShownApp(const QStringList& programs) {
  std::unique_ptr<CKestoApp> app = MakeBenchApp("pictavo-bench-launcher", [&](AppSettings& settings) {
    settings.launcherNames.clear();
    for (const QString& program : programs) settings.launcherNames << QFileInfo(program).fileName();
    settings.launcherPaths = programs;
  });
  if (!app) return nullptr;
  app->MainFrame()->resize(1600, 1000);
  app->MainFrame()->show();
  return QTest::qWaitForWindowExposed(app->MainFrame()) ? std::move(app) : nullptr;
}

CLauncher* LauncherOf(CKestoApp& app) { return app.MainFrame()->LowerPane()->Launcher(); }

// A desktop session's platform names the icon theme; offscreen names none, so the bench names
// the freedesktop fallback theme over the XDG data folders, as the desktop platform does.
void UseDesktopIconTheme() {
  if (!QIcon::themeName().isEmpty()) return;
  QIcon::setThemeSearchPaths(
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory));
  QIcon::setThemeName(QStringLiteral("hicolor"));
}

// The pictures in the work list, loaded and all selected.
bool SelectInWorkList(CKestoApp& app, const QStringList& pictures) {
  CThumbList& images = app.Document()->m_images;
  for (const QString& picture : pictures) images.AddWorkImage(picture, 0, 0, 0);
  CMainFrame* frame = app.MainFrame();
  frame->EnterWorkListMode(true);
  if (!QTest::qWaitFor([&] { return !frame->IsLoading(); }, 60000)) return false;
  for (CThumbItem* item : images.CurrentChain().Visible()) item->selected = 1;
  frame->UpdateCommandStates(false);
  return images.CountSelected() == pictures.size();
}

int BenchLaunch(int rounds, const QString& program, const QString& desktopFile, const QStringList& pictures) {
  RecordWatch records(qEnvironmentVariable("PICTAVO_RECORD_DIR"));
  if (!records.IsOpen()) {
    std::fprintf(stderr, "pictavo-bench-launcher: PICTAVO_RECORD_DIR cannot be watched\n");
    return 1;
  }
  const std::unique_ptr<CKestoApp> app = MakeShownApp({QFileInfo(program).absoluteFilePath()});
  if (!app) return 1;
  CLauncher* launcher = LauncherOf(*app);
  if (launcher->Entries().Count() != 1 || !SelectInWorkList(*app, pictures)) {
    std::fprintf(stderr, "pictavo-bench-launcher: the entry or the pictures could not be set up\n");
    return 1;
  }
  const int expectedArguments = static_cast<int>(pictures.size()) + 1;
  std::vector<double> ours, gio;
  QElapsedTimer clock;
  for (int round = 0; round < rounds; ++round) {
    clock.start();
    launcher->Launch(0);
    const int oursGot = records.WaitForRun();
    ours.push_back(Milliseconds(clock.nsecsElapsed()));
    QCoreApplication::processEvents();  // the launcher's child is reaped by the event loop

    clock.start();
    const pid_t peer = StartGioLaunch(desktopFile, pictures);
    const int gioGot = peer > 0 ? records.WaitForRun() : -1;
    gio.push_back(Milliseconds(clock.nsecsElapsed()));
    if (peer > 0) waitpid(peer, nullptr, 0);

    if (oursGot != expectedArguments || gioGot != expectedArguments) {
      std::fprintf(stderr, "pictavo-bench-launcher: round %d: the program got %d (launcher) and %d (gio) arguments, not %d\n",
                   round, oursGot, gioGot, expectedArguments);
      return 1;
    }
  }
  QTextStream(stdout) << "pictures " << pictures.size() << " rounds " << rounds << " launch_ms " << Median(ours)
                      << " gio_launch_ms " << Median(gio) << "\n";
  return 0;
}

// The bar laid out and painted whole, so every icon is read and scaled as a user sees it.
void PaintBar(CLauncher* launcher) {
  launcher->layout()->activate();
  launcher->grab();
}

int BenchButtons(int rounds, const QStringList& programs) {
  UseDesktopIconTheme();
  const std::unique_ptr<CKestoApp> app = MakeShownApp({});
  if (!app) return 1;
  CLauncher* launcher = LauncherOf(*app);
  app->MainFrame()->EnterWorkListMode(true);
  // The programs dropped on the empty bar: entries made, installed entries indexed, icons looked
  // up in the theme, buttons built and painted.
  QElapsedTimer clock;
  clock.start();
  for (const QString& program : programs) launcher->AddEntryFromFile(program);
  launcher->RefreshLauncher();
  PaintBar(launcher);
  const double firstBuild = Milliseconds(clock.nsecsElapsed());

  const LauncherEntries& entries = launcher->Entries();
  int themed = 0;
  for (int index = 0; index < entries.Count(); ++index) themed += entries.Icon(index).name().isEmpty() ? 0 : 1;
  if (entries.Count() != programs.size() || themed != programs.size()) {
    std::fprintf(stderr, "pictavo-bench-launcher: %d of %lld programs became entries, %d with their theme icon\n",
                 entries.Count(), static_cast<long long>(programs.size()), themed);
    return 1;
  }
  std::vector<double> rebuilds;
  for (int round = 0; round < rounds; ++round) {
    QCoreApplication::processEvents();  // the old buttons go
    clock.start();
    launcher->RebuildButtons();
    PaintBar(launcher);
    rebuilds.push_back(Milliseconds(clock.nsecsElapsed()));
  }
  QTextStream(stdout) << "entries " << entries.Count() << " icon_theme " << QIcon::themeName() << " first_build_ms "
                      << firstBuild << " rebuild_ms " << Median(rebuilds) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const QString mode = arguments.value(1);
  const int rounds = arguments.value(2).toInt();
  if (mode == QLatin1String("launch") && rounds > 0 && arguments.size() > 5)
    return BenchLaunch(rounds, arguments[3], arguments[4], arguments.mid(5));
  if (mode == QLatin1String("buttons") && rounds > 0 && arguments.size() > 3)
    return BenchButtons(rounds, arguments.mid(3));
  std::fprintf(stderr,
               "usage: pictavo-bench-launcher launch REPS PROGRAM DESKTOP PICTURE...\n"
               "       pictavo-bench-launcher buttons REPS PROGRAM...\n");
  return 2;
}

// The work list of the real main window (offscreen, 1600 x 1000) with folders of thousands of
// small pictures, driven by the window's own menu actions, picture-taker buttons and folder
// tree. One scenario per run, each in a fresh process so that its memory is its own:
//   memory  a folder of 20,000 loaded, then all of it added to the work list: the resident
//           memory added per picture, and the clicks that open the folder and add it;
//   add     15,000 pictures added to a work list of 10,000: the time of the click;
//   modes   back to folder mode with 5,000 thumbnails loaded: the time until loading ends.
// Each also prints the longest time the window did not answer (stall_ms) over its loading
// runs, additions and mode switches.
// Usage: pictavo-bench-worklist memory|add|modes. $HOME must be private to the run: the
// pictures are made in its Documents folder. PICTAVO_BENCH_WORKLIST_SCALE (percent, default
// 100) shrinks every folder, for a quick look.
#include "app/KestoApp.h"
#include "bench/BenchApp.h"
#include "bench/BenchFolderTree.h"
#include "bench/worklist/PictureFolders.h"
#include "bench/worklist/StallProbe.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/DisComboFind.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PictureTakerBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// Generous: a loading run paced at one item per 10-millisecond tick would take over four
// minutes for 25,000.
constexpr int kLoadingTimeoutMs = 30 * 60 * 1000;

int Scaled(int count);
// The folders' sizes.
const int kMemoryPictures = Scaled(20000);
const int kHeldPictures = Scaled(10000);
const int kAddedPictures = Scaled(15000);
const int kLoadedPictures = Scaled(5000);

int Scaled(int count) {
  const int percent = qEnvironmentVariableIsSet("PICTAVO_BENCH_WORKLIST_SCALE")
                          ? qEnvironmentVariableIntValue("PICTAVO_BENCH_WORKLIST_SCALE")
                          : 100;
  return std::max(1, count * std::clamp(percent, 1, 100) / 100);
}

// Fails the run with its reason.
class BenchFailure {
 public:
  explicit BenchFailure(const char* reason) : reason_(reason) {}
  const char* Reason() const { return reason_; }

 private:
  const char* reason_;
};

void Require(bool condition, const char* reason) {
  if (!condition) throw BenchFailure(reason);
}

long ResidentKiB() {
  QFile statm("/proc/self/statm");
  Require(statm.open(QIODevice::ReadOnly), "the resident memory cannot be read");
  const QList<QByteArray> fields = statm.readAll().split(' ');
  Require(fields.size() > 1, "the resident memory cannot be read");
  return fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The window as a user drives it.
class Window {
 public:
  Window(CKestoApp& app, const QString& documents) : app_(app), frame_(*app.MainFrame()), documents_(documents) {}

  void WaitForLoadingToEnd() {
    Require(QTest::qWaitFor([&] { return !frame_.IsLoading(); }, kLoadingTimeoutMs), "a loading run did not end");
  }
  void Trigger(int commandId) {
    QAction* action = frame_.CommandAction(commandId);
    Require(action && action->isEnabled(), "a command is not offered");
    action->trigger();
  }
  void ClickTakerButton(int buttonId) {
    CBitmapSwitch* button = frame_.LowerPane()->PictureBar()->Button(buttonId);
    Require(button && button->isEnabled(), "a picture-taker button is not offered");
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The folder of `count` pictures, chosen in the folder tree and loaded; the milliseconds of
  // the click.
  qint64 OpenFolder(const QString& name, int count) {
    QElapsedTimer clock;
    clock.start();
    Require(ClickFolderInTree(frame_.Explorer(), documents_ + "/" + name), "the folder cannot be chosen in the tree");
    const qint64 ms = clock.elapsed();
    WaitForLoadingToEnd();
    Require(app_.Document()->m_images.CountCurrent() == count, "the folder list lacks pictures");
    return ms;
  }
  // Every picture of the folder list into the work list, with the picture-taker button; the
  // milliseconds of the click.
  qint64 AddWholeFolder() {
    Trigger(cmd::kSelectAll);
    QElapsedTimer clock;
    clock.start();
    ClickTakerButton(cmd::kTakerAddToWorkList);
    const qint64 ms = clock.elapsed();
    Require(app_.m_nViewMode == kWorkListMode, "the work list is not shown");
    return ms;
  }
  int WorkListCount() { return app_.Document()->m_images.CountWorkList(); }

 private:
  CKestoApp& app_;
  CMainFrame& frame_;
  QString documents_;
};

using Figures = std::map<QString, qint64>;

Figures MeasureMemory(Window& window) {
  const long before = ResidentKiB();
  const qint64 openMs = window.OpenFolder("twenty", kMemoryPictures);
  const qint64 addMs = window.AddWholeFolder();
  window.WaitForLoadingToEnd();
  Require(window.WorkListCount() == kMemoryPictures, "the work list lacks pictures");
  return {{"pictures", kMemoryPictures},
          {"rss_added_kib", ResidentKiB() - before},
          {"open_ms", openMs},
          {"add_all_ms", addMs}};
}

Figures MeasureAdding(Window& window) {
  window.OpenFolder("ten", kHeldPictures);
  window.AddWholeFolder();
  window.WaitForLoadingToEnd();
  window.Trigger(cmd::kFolderMode);
  window.OpenFolder("fifteen", kAddedPictures);
  const qint64 ms = window.AddWholeFolder();
  Require(window.WorkListCount() == kHeldPictures + kAddedPictures, "the work list lacks pictures");
  window.WaitForLoadingToEnd();
  return {{"add_ms", ms}};
}

Figures MeasureModeSwitch(Window& window) {
  window.OpenFolder("five", kLoadedPictures);
  window.ClickTakerButton(cmd::kTakerAddAndShow);
  window.WaitForLoadingToEnd();
  QElapsedTimer clock;
  clock.start();
  window.Trigger(cmd::kFolderMode);
  window.WaitForLoadingToEnd();
  return {{"mode_switch_ms", clock.elapsed()}};
}

struct Scenario {
  std::map<QString, int> folders;  // made before the window, so that the tree shows them
  std::function<Figures(Window&)> measure;
};

const std::map<QString, Scenario> kScenarios = {
    {"memory", {{{"twenty", kMemoryPictures}}, MeasureMemory}},
    {"add", {{{"ten", kHeldPictures}, {"fifteen", kAddedPictures}}, MeasureAdding}},
    {"modes", {{{"five", kLoadedPictures}}, MeasureModeSwitch}}};

bool MakeFolders(const Scenario& scenario) {
  PictureFolders folders(QDir::homePath());
  for (const auto& [name, count] : scenario.folders) {
    if (folders.Make(name, count).isEmpty()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const CDisComboFind wholeEntryComboSearch;
  const auto scenario = argc == 2 ? kScenarios.find(QString::fromLocal8Bit(argv[1])) : kScenarios.end();
  if (scenario == kScenarios.end()) {
    std::fprintf(stderr, "usage: pictavo-bench-worklist memory|add|modes\n");
    return 2;
  }
  if (!MakeFolders(scenario->second)) {
    std::fprintf(stderr, "pictavo-bench-worklist: the pictures cannot be made\n");
    return 1;
  }
  const std::unique_ptr<CKestoApp> app = MakeBenchApp("pictavo-bench-worklist");
  if (!app) return 1;
  CMainFrame* frame = app->MainFrame();
  frame->resize(1600, 1000);
  frame->show();
  Window window(*app, QDir::homePath() + "/Documents");
  StallProbe probe;
  try {
    Require(QTest::qWaitForWindowExposed(frame), "the window is not shown");
    window.WaitForLoadingToEnd();
    window.Trigger(cmd::kFolderMode);
    window.WaitForLoadingToEnd();
    probe.Start();
    Figures figures = scenario->second.measure(window);
    probe.Stop();
    figures["stall_ms"] = probe.LongestMs();
    QTextStream out(stdout);
    for (const auto& [name, value] : figures) out << name << " " << value << " ";
    out << "\n";
  } catch (const BenchFailure& failure) {
    std::fprintf(stderr, "pictavo-bench-worklist %s: %s\n", argv[1], failure.Reason());
    SetCurrentResources(nullptr);
    return 1;
  }
  SetCurrentResources(nullptr);
  return 0;
}

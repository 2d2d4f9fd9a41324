#pragma once

#include "launcher/Launcher.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/LaunchRecorder.h"

#include <QAction>
#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QMimeData>

// The poster application's registry key as an installer would leave it.
struct QuorvinKey {
  QString exePath;
  QString version;
  QString loaderPath;
};

// The main window as start-up makes it, with launcher entries and, when asked, a declared
// poster application; the programs are copies of the recording program.
class LauncherTest : public MainFrameTest {
 protected:
  void SetUp() override {
    Prepare("launcher");
    QDir().mkpath(folder_ + "/pictures");
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    QFile::remove(KeyFile());
  }

  static QString KeyFile() {
    return qEnvironmentVariable("PICTAVO_REGISTRY_DIR") + "/HKEY_LOCAL_MACHINE/Software/Zarno/Quorvin/Installation.reg";
  }

  static void Declare(const QuorvinKey& key) {
    testenv::WriteTextFile(KeyFile(), ("ExePath=" + key.exePath + "\nVersion=" + key.version +
                                       "\nLoaderPath=" + key.loaderPath + "\n").toUtf8());
  }

  QString Program(const QString& relative) { return recorder_.InstallAs(folder_ + "/" + relative); }

  // Starts the program's main window with these entries (paths as given) and a work folder of
  // its own.
  void Start(const QStringList& names, const QStringList& paths) {
    StartMainWindow([&](CKestoApp& app) {
      app.m_strWorkDir = folder_ + "/work";
      QDir().mkpath(app.m_strWorkDir);
      app.m_settings.launcherNames = names;
      app.m_settings.launcherPaths = paths;
    });
    launcher_ = frame_->LowerPane()->Launcher();
  }

  // Pictures named `names` in the work list, loaded and all selected; their paths.
  QStringList LoadSelected(const QStringList& names) {
    QStringList inPictures;
    for (const QString& name : names) inPictures << "pictures/" + name;
    LoadWorkList(inPictures);
    QStringList order;
    for (CThumbItem* item : Images().CurrentChain().Visible()) {
      item->selected = 1;
      order << item->path;
    }
    frame_->UpdateCommandStates(false);
    return order;
  }

  static QList<QByteArray> Argv(const QString& program, const QStringList& paths) {
    QList<QByteArray> argv{QFile::encodeName(program)};
    for (const QString& path : paths) argv << QFile::encodeName(path);
    return argv;
  }

  // The main menu's launcher cascade: the last item of the popup holding command 10030.
  QAction* MenuCascade() const {
    auto* popup = qobject_cast<QMenu*>(frame_->CommandAction(10030)->parent());
    return popup ? popup->actions().last() : nullptr;
  }
  static QList<int> CascadeCommands(const QAction* cascade) {
    QList<int> commands;
    if (cascade && cascade->menu())
      for (const QAction* action : cascade->menu()->actions()) commands << action->data().toInt();
    return commands;
  }

  // The buttons come back after a click's handling and are then placed by the toolbar's layout,
  // both through posted events that a busy machine may not have delivered yet.
  QPoint ButtonCentre(int index) const {
    QCoreApplication::sendPostedEvents();
    launcher_->layout()->activate();
    return launcher_->ButtonWidget(index)->geometry().center();
  }

  // A drag of `data` over the launcher at `point`, offering a copy or a link as the grid and file
  // managers do, dropped there; whether the drop was taken.
  bool DragAndDrop(QMimeData* data, QPoint point, bool* copyAccepted = nullptr, int* hotDuringDrag = nullptr) {
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &move);
    if (copyAccepted) *copyAccepted = move.isAccepted() && move.dropAction() == Qt::CopyAction;
    if (hotDuringDrag) *hotDuringDrag = launcher_->HotButton();
    QDropEvent drop(point, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &drop);
    return drop.isAccepted();
  }

  LaunchRecorder recorder_;
  CLauncher* launcher_ = nullptr;
};

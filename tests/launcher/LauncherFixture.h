#pragma once

#include "launcher/Launcher.h"
#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/support/LaunchRecorder.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

// Runs `act` on the first widget `find` returns once it shows up, polling the event loop that
// a modal menu or dialog runs.
inline void WhenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, find, act] {
    if (QWidget* widget = find(); widget && widget->isVisible()) {
      poll->stop();
      poll->deleteLater();
      act(widget);
    }
  });
  poll->start(10);
}

// The poster application's registry key as an installer would leave it.
struct QuorvinKey {
  QString exePath;
  QString version;
  QString loaderPath;
};

// The main window as start-up makes it, with launcher entries and, when asked, a declared
// poster application; the programs are copies of the recording program.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&presenter_);
    folder_ = testenv::MakeTempDir("launcher");
    QDir().mkpath(folder_ + "/pictures");
  }
  void TearDown() override {
    presenter_.answer = IDYES;
    app_.reset();
    QFile::remove(KeyFile());
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  static QString KeyFile() {
    return qEnvironmentVariable("PICTAVO_REGISTRY_DIR") + "/HKEY_LOCAL_MACHINE/Software/Zarno/Quorvin/Installation.reg";
  }

  static void Declare(const QuorvinKey& key) {
    testenv::WriteTextFile(KeyFile(), ("ExePath=" + key.exePath + "\nVersion=" + key.version +
                                       "\nLoaderPath=" + key.loaderPath + "\n").toUtf8());
  }

  QString Program(const QString& relative) { return recorder_.InstallAs(folder_ + "/" + relative); }

  // Starts the program's main window with these entries (paths as given).
  void Start(const QStringList& names, const QStringList& paths) {
    app_ = std::make_unique<CKestoApp>();
    app_->SetPrinterServices(&printers_);
    app_->m_strIniPath = folder_ + "/Vardeno.ini";
    app_->m_strWorkDir = folder_ + "/work";
    QDir().mkpath(app_->m_strWorkDir);
    app_->m_strPrinterName = "Zarno PX-4400";
    ResetSettings(&app_->m_settings);
    app_->m_settings.launcherNames = names;
    app_->m_settings.launcherPaths = paths;
    ASSERT_TRUE(app_->CreateMainWindow());
    frame_ = app_->MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    launcher_ = frame_->LowerPane()->Launcher();
  }

  CThumbList& Images() { return app_->Document()->m_images; }

  // Pictures named `names` in the work list, loaded and all selected.
  QStringList LoadSelected(const QStringList& names) {
    for (const QString& name : names) {
      const QString path = folder_ + "/pictures/" + name;
      EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(40, 30)));
      Images().AddWorkImage(path, 0, 0, 0);
    }
    frame_->EnterWorkListMode(true);
    EXPECT_TRUE(WaitUntil([&] { return !frame_->IsLoading(); }, 20000));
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

  QPoint ButtonCentre(int index) const { return launcher_->ButtonWidget(index)->geometry().center(); }

  // A drag of `data` over the launcher at `point`, dropped there; whether the drop was taken.
  bool DragAndDrop(QMimeData* data, QPoint point, bool* moveAccepted = nullptr, int* hotDuringDrag = nullptr) {
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &move);
    if (moveAccepted) *moveAccepted = move.isAccepted() && move.dropAction() == Qt::MoveAction;
    if (hotDuringDrag) *hotDuringDrag = launcher_->HotButton();
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &drop);
    return drop.isAccepted();
  }

  OnePrinter printers_;
  RecordingPresenter presenter_;
  LaunchRecorder recorder_;
  QString folder_;
  std::unique_ptr<CKestoApp> app_;
  CMainFrame* frame_ = nullptr;
  CLauncher* launcher_ = nullptr;
};

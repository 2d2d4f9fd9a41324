// The main window at its default size as the display shows it, in one language: the empty work
// list (main-<code>-empty.png), the work list with pictures (main-<code>-worklist.png), the
// folder list beside the tree (main-<code>-folder.png) and the preview of a picture
// (preview-<code>.png), for checking that no text is cut.
#include "app/root/KestoApp.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "tools/dialog-shots/ShotSupport.h"
#include "tools/fixtures/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

bool Settle(CMainFrame& frame) {
  const bool loaded = QTest::qWaitFor([&] { return !frame.IsLoading(); }, 20000);
  QTest::qWait(300);
  return loaded;
}

bool Choose(CMainFrame& frame, int commandId) {
  QAction* item = frame.CommandAction(commandId);
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: pictavo-window-shots <language code> <folder>\n");
    return 2;
  }
  const QString code = argv[1];
  const QString folder = QDir(argv[2]).absolutePath();
  const QString scratch = folder + "/window-" + code;
  SetCurrentResources(ResourceLibrary::Load(code));
  if (!CurrentResources() || !QDir().mkpath(scratch + "/pictures")) return 1;

  CKestoApp app;
  if (!CreateAppIn(app, scratch)) return 1;
  CMainFrame* frame = app.MainFrame();
  frame->ShowAtStart(false);
  if (!QTest::qWaitForWindowExposed(frame) || !Settle(*frame)) return 1;
  if (!frame->grab().save(folder + "/main-" + code + "-empty.png")) return 1;

  QStringList paths;
  for (const char* name : {"IMG_0417.jpg", "IMG_0418.jpg", "IMG_0419.jpg", "IMG_0420.jpg"}) {
    paths << scratch + "/pictures/" + name;
    if (!fixtures::WriteJpeg(paths.last(), fixtures::QuadrantPicture(1200, 800))) return 1;
    app.Document()->m_images.AddWorkImage(paths.last(), 0, 0, 0);
  }
  frame->EnterWorkListMode(true);
  if (!Settle(*frame)) return 1;
  app.Document()->m_images.SelectByPath(paths.first());  // the preview shows the focused picture
  if (!Choose(*frame, cmd::kSelectAll) || !frame->grab().save(folder + "/main-" + code + "-worklist.png"))
    return 1;

  bool previewSaved = false;
  SaveNextModal(folder + "/preview-" + code + ".png", &previewSaved);
  if (!Choose(*frame, cmd::kPreview) || !previewSaved) return 1;

  if (!Choose(*frame, cmd::kFolderMode)) return 1;
  frame->OnFolderSelected(paths);
  if (!Settle(*frame) || !frame->grab().save(folder + "/main-" + code + "-folder.png")) return 1;
  QDir(scratch).removeRecursively();
  return 0;
}

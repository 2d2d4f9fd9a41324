// The main window's work list with three programs on the launcher bar, and the launcher's edit
// dialog, as the display shows them: <folder>/launcher-<code>.png and <folder>/205-<code>.png.
// The programs are added as a drop adds them: desktop entries whose icons are in the icon theme
// under $XDG_DATA_HOME, which must be a folder of this run's own.
#include "app/KestoApp.h"
#include "catalogue/KestoDoc.h"
#include "launcher/Launcher.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "tools/dialog-shots/ShotSupport.h"
#include "tools/fixtures/Fixtures.h"
#include "viewer/LowerPaneFrame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <cstdio>

namespace {

struct Program {
  const char* file;
  const char* name;
  QColor colour;
};

const Program kPrograms[] = {{"photo-viewer", "Photo Viewer", QColor(0x2e, 0x86, 0xc1)},
                             {"retouch", "Retouch", QColor(0xca, 0x6f, 0x1e)},
                             {"contact-sheet", "Contact Sheet", QColor(0x28, 0xb4, 0x63)}};

// A rounded square with a white frame inside: an application icon at every theme size the bar
// draws, 64 for its 32-pixel buttons at twice the density.
bool WriteIcon(const QString& dataHome, const Program& program) {
  for (int size : {16, 32, 48, 64}) {
    const QString folder = QStringLiteral("%1/icons/hicolor/%2x%2/apps").arg(dataHome).arg(size);
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(program.colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
    painter.setPen(QPen(Qt::white, std::max(1, size / 12)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(size * 0.25, size * 0.3, size * 0.5, size * 0.4));
    painter.end();
    if (!QDir().mkpath(folder) || !icon.save(folder + "/pictavo-shot-" + program.file + ".png")) return false;
  }
  return true;
}

// The program (a file the user may execute; it is never started) and its desktop entry.
QString WriteDesktopEntry(const QString& folder, const QString& dataHome, const Program& program) {
  const QString executable = folder + "/programs/" + program.file;
  QFile script(executable);
  if (!QDir().mkpath(folder + "/programs") || !script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n") < 0) return {};
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString entry = dataHome + "/applications/pictavo-shot-" + program.file + ".desktop";
  QFile desktop(entry);
  if (!QDir().mkpath(dataHome + "/applications") || !desktop.open(QIODevice::WriteOnly)) return {};
  desktop.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %F\nIcon=pictavo-shot-%3\n")
                    .arg(program.name, executable, program.file)
                    .toUtf8());
  return entry;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3 || qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) {
    std::fprintf(stderr, "usage: XDG_DATA_HOME=<own folder> pictavo-launcher-shots <language code> <folder>\n");
    return 2;
  }
  const QString code = argv[1];
  const QString folder = QDir(argv[2]).absolutePath();
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  const QString scratch = folder + "/launcher-" + code;
  // The entries and icons exist before the icon theme is first searched.
  QStringList entries;
  for (const Program& program : kPrograms) {
    entries << WriteDesktopEntry(scratch, dataHome, program);
    if (entries.last().isEmpty() || !WriteIcon(dataHome, program)) return 1;
  }
  SetCurrentResources(ResourceLibrary::Load(code));
  if (!CurrentResources() || !QDir().mkpath(scratch + "/pictures")) return 1;

  CKestoApp app;
  if (!CreateAppIn(app, scratch)) return 1;
  CMainFrame* frame = app.MainFrame();
  frame->resize(900, 640);
  frame->show();
  if (!QTest::qWaitForWindowExposed(frame)) return 1;
  for (const char* name : {"IMG_0417.jpg", "IMG_0418.jpg", "IMG_0419.jpg", "IMG_0420.jpg"}) {
    const QString path = scratch + "/pictures/" + name;
    if (!fixtures::WriteJpeg(path, fixtures::QuadrantPicture(1200, 800))) return 1;
    app.Document()->m_images.AddWorkImage(path, 0, 0, 0);
  }
  frame->EnterWorkListMode(true);
  if (!QTest::qWaitFor([&] { return !frame->IsLoading(); }, 20000)) return 1;

  CLauncher* launcher = frame->LowerPane()->Launcher();
  for (const QString& entry : entries) launcher->AddEntryFromFile(entry);
  launcher->RefreshLauncher();
  if (launcher->Entries().Count() != 3) {
    std::fprintf(stderr, "pictavo-launcher-shots: %d of 3 programs on the bar\n", launcher->Entries().Count());
    return 1;
  }
  QTest::qWait(500);
  if (!frame->grab().save(folder + "/launcher-" + code + ".png")) return 1;

  bool dialogSaved = false;
  SaveNextModal(folder + "/205-" + code + ".png", &dialogSaved);
  launcher->OpenEditDialog();
  QDir(scratch).removeRecursively();
  return dialogSaved ? 0 : 1;
}

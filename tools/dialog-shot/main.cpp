// pictavo-dialog-shot CODE PNG: shows the settings dialog of language CODE with sample settings
// and saves what the screen shows of it.
#include "app/AppSettings.h"
#include "mainwnd/EnvironmentDlg.h"
#include "platform/resources/ResourceLibrary.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CODE PNG\n", argv[0]);
    return 2;
  }
  SetCurrentResources(ResourceLibrary::Load(QString::fromLocal8Bit(argv[1])));
  if (!CurrentResources()) return 1;
  AppSettings settings;
  // Gives every run the same starting values; the three assignments below must follow it or they
  // would be reset.
  ResetSettings(&settings);
  settings.startRule = 1;
  settings.fixedFolder = QDir::homePath() + "/Pictures/Prints";
  settings.qualityOption = 1;
  CEnvironmentDlg dialog(settings, QDir::tempPath() + "/pictavo-dialog-shot-empty", nullptr);
  if (!dialog.Create()) return 1;
  dialog.Dialog()->show();
  if (!QTest::qWaitForWindowExposed(dialog.Dialog())) return 1;
  // Exposure only means the window is on the screen; the pause lets its controls finish painting.
  QTest::qWait(300);
  // Reads the screen, not the widget, so anything covering the dialog would appear in the PNG too.
  const QPixmap shot = dialog.Dialog()->screen()->grabWindow(dialog.Dialog()->winId());
  return shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

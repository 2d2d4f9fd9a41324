#pragma once

#include "app/root/KestoApp.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

// What the programs that picture the windows share.

// The application with default settings, its settings file and work folder in `scratch`, the
// printer the system offers, and its main window made; false when the window could not be made.
inline bool CreateAppIn(CKestoApp& app, const QString& scratch) {
  app.m_strIniPath = scratch + "/Vardeno.ini";
  app.m_strWorkDir = scratch;
  ResetSettings(&app.m_settings);
  app.ChooseCurrentPrinter();
  return app.CreateMainWindow();
}

// Saves a picture of the modal window shown next, once it had time to paint, then closes it;
// `saved` tells whether the picture was written.
inline void SaveNextModal(const QString& file, bool* saved) {
  QTimer::singleShot(800, [=] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      *saved = dialog->grab().save(file);
      dialog->reject();
    }
  });
}

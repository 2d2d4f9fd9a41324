#pragma once

// The application with its main window as start-up makes them, for the benchmarks that drive
// the real window: English resources, a private settings file and work folder in the bench's
// home, the settings of a first start and the current printer chosen.

#include "app/root/KestoApp.h"
#include "platform/resources/ResourceLibrary.h"

#include <QDir>

#include <cstdio>
#include <functional>
#include <memory>

// Null, after saying why on stderr, when the resources or the window cannot be had. `adjust`
// changes the settings before the window is made from them.
inline std::unique_ptr<CKestoApp> MakeBenchApp(const char* program,
                                               const std::function<void(AppSettings&)>& adjust = {}) {
  SetCurrentResources(ResourceLibrary::Load("409"));
  if (!CurrentResources()) {
    std::fprintf(stderr, "%s: no resource library\n", program);
    return nullptr;
  }
  auto app = std::make_unique<CKestoApp>();
  const QString work = QDir::homePath() + "/.pictavo-bench";
  QDir().mkpath(work);
  app->m_strIniPath = work + "/Vardeno.ini";
  app->m_strWorkDir = work;
  ResetSettings(&app->m_settings);  // large thumbnails, as on a first start
  if (adjust) adjust(app->m_settings);
  app->ChooseCurrentPrinter();
  if (!app->CreateMainWindow()) {
    std::fprintf(stderr, "%s: the main window cannot be made\n", program);
    return nullptr;
  }
  return app;
}

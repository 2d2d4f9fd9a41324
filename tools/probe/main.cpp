// pictavo-probe FILE…
// For each file: the decoder code its name gives and what every image operation answers with
// each code the program would try, as "key<TAB>value" lines. A file that fails is reported, not
// an error: the exit status is non-zero only for a wrong command line.
#include "imaging/ImageAccess.h"
#include "platform/resources/ResourceLibrary.h"
#include "tools/probe/ProbeReport.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
  // The probe opens no window; it must run on a machine without a display too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList files = app.arguments().mid(1);
  if (files.isEmpty() || files.first() == "--help" || files.first() == "-h") {
    std::fprintf(stderr, "usage: pictavo-probe FILE...\n");
    return 2;
  }
  SetCurrentResources(ResourceLibrary::Load("409"));  // texts of the shooting information
  ImageAccess access;
  QTextStream out(stdout);
  for (const QString& path : files) ReportFile(access, path, out);
  return 0;
}

// pictavo-screen-profile: prints the description of the profile the program takes for its
// primary screen, on whatever platform Qt is started on (the display profile tests run it on X).
#include "platform/colour/DisplayProfile.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::printf("%s\n", qPrintable(ScreenProfile().Description()));
  return 0;
}

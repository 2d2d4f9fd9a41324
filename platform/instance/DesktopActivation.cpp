#include "platform/instance/DesktopActivation.h"

#include <QGuiApplication>
#include <QWidget>

namespace {
constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";
}  // namespace

QByteArray TakeActivationToken() {
  const QByteArray token = qgetenv(kTokenVariable);
  qunsetenv(kTokenVariable);
  return token;
}

void ActivateWindow(QWidget* window, const QByteArray& token) {
  // Qt 6.4 offers no public call that takes a token. Its Wayland shell integration reads
  // XDG_ACTIVATION_TOKEN inside QWindow::requestActivate, activates the surface with it and
  // clears it; without the compositor's activation protocol the variable is left as it was.
  const bool throughToken = !token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (throughToken) qputenv(kTokenVariable, token);
  window->activateWindow();
  if (throughToken) qunsetenv(kTokenVariable);
}

#pragma once

#include <QByteArray>

class QWidget;

// Window activation as the desktop grants it. A Wayland compositor lets a window take the focus
// only with an activation token (xdg-activation) that the desktop hands the process it starts,
// in XDG_ACTIVATION_TOKEN; a later start passes its token on to the running instance.

// The token the desktop gave this process, taken out of the environment: it is good for one
// activation only, and programs started later must not inherit it. Empty when none was given.
QByteArray TakeActivationToken();

// Asks for `window` to be activated, through `token` where one is given and the platform takes
// tokens (Wayland).
void ActivateWindow(QWidget* window, const QByteArray& token);

#pragma once

#include <QString>

class QWidget;

// Asks for one existing program, desktop entry or link, listing only those and folders, and
// opening at the installed applications. A chosen link is returned as the link. "" when the
// user cancels.
QString ChooseLauncherProgram(QWidget* parent, const QString& title);

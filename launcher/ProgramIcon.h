#pragma once

#include <QIcon>
#include <QString>

// The picture of a launcher program: the icon its desktop entry names (`entryIcon`, else the
// entry installed for that program), through the icon theme or as a file; else the theme's
// generic program icon; else the launcher's own picture.
QIcon ProgramIcon(const QString& program, const QString& entryIcon = {});

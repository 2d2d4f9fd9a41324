#pragma once

#include <QString>

// Why a picture could not be read, in the system's words where it has them (no such file, no
// permission), else that its content is not a picture the program reads.
QString UnreadableReason(const QString& path);

#pragma once

#include <QString>

// A free JPEG file name in the work folder for a copy of `path`: its file name without the
// extension, then ".jpg", or "(1).jpg", "(2).jpg", ... until no such file exists.
QString MakeWorkCopyName(const QString& path, const QString& workDir);

#pragma once

#include <QString>
#include <QTextStream>

class ImageAccess;

// Writes, for one file, the decoder code its extension gives and the answer of every facade
// operation with each decoder code that applies to it, as "key<TAB>value" lines.
void ReportFile(ImageAccess& access, const QString& path, QTextStream& out);

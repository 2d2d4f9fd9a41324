#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class CThumbList;

// What a started program receives: the hand-off files of the selected images of the current
// list, in list order.

// One absolute path per selected image whose hand-off file exists, as file-system bytes.
QList<QByteArray> HandOffArguments(CThumbList& images);

// The non-empty hand-off paths of the selected images, existing or not.
QStringList HandOffPaths(CThumbList& images);

// Writes the cooperation file afresh: one line per path (file-system bytes, CR LF), a path that
// holds a line break left out. The old file is deleted first; the new one is created without
// following a link. False when the file could not be written whole.
bool WriteCooperationFile(const QString& filePath, const QStringList& paths);

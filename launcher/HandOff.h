#pragma once

#include "catalogue/KestoDoc.h"

#include <QList>
#include <QString>
#include <QStringList>

class CThumbList;

// What a started program receives: the hand-off files of the selected images of the current
// list, in list order, and the pictures that cannot go, each with the reason.

struct RefusedPicture {
  QString path;  // the picture as the work list has it
  QString reason;
};

struct HandOffSelection {
  QStringList files;  // absolute paths of existing files, so none can pass for an option
  QList<RefusedPicture> refused;
};

enum class HandOffChannel {
  CommandLine,
  // One path a line: a path holding a line break would read back as two wrong ones.
  LineList,
};

// Sorts the selected images after their copies were prepared: a hand-off file that is no file
// (a copy in `copyFailures`, a picture that vanished, one no decoder reads) is refused, with
// the copy's failure or the file's own reason; `lineBreakReason` is the reason given to a path
// the channel cannot carry.
HandOffSelection SelectHandOff(CThumbList& images, const HandOffCopyFailures& copyFailures, HandOffChannel channel,
                               const QString& lineBreakReason);

// Writes the cooperation file afresh: one line per path (file-system bytes, CR LF), a path that
// holds a line break left out. The old file is deleted first; the new one is created without
// following a link. False when the file could not be written whole.
bool WriteCooperationFile(const QString& filePath, const QStringList& paths);

/*
 * Decides which selected pictures a program can be given and writes the list file that carries
 * them. The selection step relies on the copies having been prepared, since it reads the path they
 * left in each item. Both steps apply the same line-break test, one to report such a path, the
 * other to keep it out of the file.
 */
#include "launcher/HandOff.h"

#include "catalogue/ThumbList.h"
#include "imaging/SaveFailure.h"
#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool HoldsLineBreak(const QString& path) { return path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')); }

// Empty when the item's copy did not fail, which sends the caller to the file itself for a reason.
QString CopyFailureOf(const CThumbItem* item, const HandOffCopyFailures& failures) {
  for (const HandOffCopyFailure& failure : failures)
    if (failure.item == item) return failure.reason;
  return {};
}

}  // namespace

HandOffSelection SelectHandOff(CThumbList& images, const HandOffCopyFailures& copyFailures, HandOffChannel channel,
                               const QString& lineBreakReason) {
  HandOffSelection selection;
  for (CThumbItem* item : images.CurrentChain().Visible()) {
    if (!item->selected) continue;
    // Judged by the name's own bytes: QFileInfo cannot reach a name that is no valid UTF-8.
    if (item->handOffPath.isEmpty() || !regular_file::IsRegular(item->handOffPath)) {
      QString reason = CopyFailureOf(item, copyFailures);
      // With no hand-off path there is nothing to examine but the picture itself.
      if (reason.isEmpty()) reason = UnreadableReason(item->handOffPath.isEmpty() ? item->path : item->handOffPath);
      selection.refused.append({item->path, reason});
    } else if (channel == HandOffChannel::LineList && HoldsLineBreak(item->handOffPath)) {
      selection.refused.append({item->path, lineBreakReason});
    } else {
      selection.files.append(QFileInfo(item->handOffPath).absoluteFilePath());
    }
  }
  return selection;
}

bool WriteCooperationFile(const QString& filePath, const QStringList& paths) {
  const QByteArray name = NativeName(filePath);
  // The result is not needed: a missing file is fine, and one that could not be deleted makes the
  // exclusive creation below fail.
  unlink(name.constData());
  const int descriptor = file_renaming::CreateExclusively(filePath, O_WRONLY, 0600);
  if (descriptor < 0) return false;
  QByteArray text;
  for (const QString& path : paths) {
    // The reader splits at line ends: such a path would turn into two wrong ones.
    if (HoldsLineBreak(path)) continue;
    text += NativeName(path) + "\r\n";
  }
  const bool written = file_renaming::WriteAll(descriptor, text.constData(), text.size()) == 0;
  // `close` stands first so the descriptor is released after a failed write too; its own failure
  // also counts, as it can report a late write error.
  return close(descriptor) == 0 && written;
}

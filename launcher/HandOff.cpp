/*
 * Collects the hand-off paths of the selected visible images and passes them on in one of two
 * forms: as command-line arguments or as the lines of a text file. Both collectors walk the list
 * through ForEachSelected, so they share its filter and order; only the argument form also tests
 * that the file exists.
 */
#include "launcher/HandOff.h"

#include "catalogue/ThumbList.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

template <typename Take>
void ForEachSelected(CThumbList& images, Take take) {
  for (CThumbItem* item : images.CurrentChain().Visible()) {
    if (item->selected && !item->handOffPath.isEmpty()) take(item->handOffPath);
  }
}

bool WriteAll(int descriptor, const QByteArray& bytes) {
  qsizetype written = 0;
  // write may take only part of the bytes: of 10000 with 4096 written, the next call starts at
  // offset 4096 with 5904 left.
  while (written < bytes.size()) {
    const ssize_t count = write(descriptor, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += count;
  }
  return true;
}

}  // namespace

QList<QByteArray> HandOffArguments(CThumbList& images) {
  QList<QByteArray> arguments;
  ForEachSelected(images, [&](const QString& path) {
    const QFileInfo file(path);
    // Absolute, so no argument can begin with "-" and pass for an option.
    if (file.exists()) arguments.append(QFile::encodeName(file.absoluteFilePath()));
  });
  return arguments;
}

QStringList HandOffPaths(CThumbList& images) {
  QStringList paths;
  ForEachSelected(images, [&](const QString& path) { paths.append(path); });
  return paths;
}

bool WriteCooperationFile(const QString& filePath, const QStringList& paths) {
  const QByteArray name = QFile::encodeName(filePath);
  // The result of unlink needs no check: if the name still exists, O_EXCL makes the open below
  // fail.
  unlink(name.constData());
  const int descriptor = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  QByteArray text;
  for (const QString& path : paths) {
    // The reader splits at line ends: such a path would turn into two wrong ones.
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) continue;
    text += QFile::encodeName(path) + "\r\n";
  }
  const bool written = WriteAll(descriptor, text);
  // close comes first so the descriptor is released even after a failed write.
  return close(descriptor) == 0 && written;
}

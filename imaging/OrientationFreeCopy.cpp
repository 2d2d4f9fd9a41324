#include "imaging/OrientationFreeCopy.h"

#include "imaging/SaveParameters.h"
#include "imaging/UniquePath.h"
#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"
#include "platform/gdiplus/Encoders.h"
#include "platform/gdiplus/GpBitmap.h"
#include "platform/gdiplus/PropertyWriting.h"

#include <QColorSpace>
#include <QFile>
#include <QImageWriter>

#include <fcntl.h>
#include <unistd.h>

namespace {

inline constexpr uint32_t kOrientationTag = 274;

// Copies `sourcePath` into a new file at `target` (created exclusively, writable, 0666 less the
// umask). 0 or an errno value; a partial copy is removed.
int CopyIntoNewFile(const QString& sourcePath, const QString& target) {
  // The source as every outside file is opened: a FIFO or device in its place answers at once.
  regular_file::Descriptor source = regular_file::Open(sourcePath);
  if (!source) return errno;
  const int in = source.Release();
  const int out = file_renaming::CreateExclusively(target, O_WRONLY, 0666);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    for (ssize_t done = 0; done < got && !error;) {
      const ssize_t put = ::write(out, buffer + done, size_t(got - done));
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) done += put;
    }
    if (error) break;
  }
  ::close(in);
  if (::close(out) != 0 && !error) error = errno;
  if (error) ::unlink(NativeName(target).constData());
  return error;
}

// The pixels as stored, with no metadata, encoded anew over `path` (written beside it first).
bool ReencodeWithoutMetadata(int32_t format, const QString& path) {
  const auto bitmap = GpBitmap::FromFile(path, false);
  if (!bitmap) return false;
  QImage pixels = bitmap->Pixels();
  if (pixels.isNull()) return false;
  pixels.setColorSpace(QColorSpace());
  const auto encoder = FindEncoder(EncoderMimeType(format));
  if (!encoder) return false;
  QString temporary;
  const int fd = file_renaming::CreateBeside(path, temporary);
  if (fd < 0) return false;
  QFile file;
  bool written = file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle);
  if (!written) ::close(fd);
  written = written && QImageWriter(&file, encoder->format).write(pixels);
  file.close();
  written = written && file.error() == QFile::NoError && file_renaming::Rename(temporary, path, true) == 0;
  if (!written) ::unlink(NativeName(temporary).constData());
  return written;
}

}  // namespace

BOOL SaveCopyWithoutOrientation(int32_t format, const QString& source, const QString& workDir, QString& target,
                                QString* reason) {
  // For a path without a slash lastIndexOf gives -1, and mid(0) then takes the whole name.
  target = MakeUniquePath(workDir + "/" + source.mid(source.lastIndexOf('/') + 1), QString());
  if (const int error = CopyIntoNewFile(source, target)) {
    target.clear();
    if (reason) *reason = file_renaming::Reason(error);
    return FALSE;
  }
  const auto copy = GpBitmap::FromFile(target, false);
  // A copy that cannot be opened as a picture is kept as it is and still counts as success.
  if (!copy || !copy->GetPropertyItem(kOrientationTag)) return TRUE;
  PropertyChanges changes;
  changes.removed = {kOrientationTag};
  if (ChangePropertyItems(target, changes) == Ok) return TRUE;
  ReencodeWithoutMetadata(format, target);  // when this fails too, the unchanged copy stays
  return TRUE;
}

#include "catalogue/SharedThumbnailCache.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace {

struct SizeClass {
  const char* folder;
  int side;
};
constexpr std::array<SizeClass, 3> kClasses{{{"normal", 128}, {"large", 256}, {"x-large", 512}}};

// An entry is written by anyone who can write the user's cache: no more bytes are read than
// an x-large PNG takes at its most, and none is decoded past its class's size.
constexpr qint64 kLargestEntryBytes = 4 << 20;

const char* FolderFor(int classSide) {
  for (const SizeClass& sizeClass : kClasses)
    if (sizeClass.side == classSide) return sizeClass.folder;
  return nullptr;
}

// The entry's bytes when it is a regular file (never a link) within the budget.
std::optional<QByteArray> ReadEntry(const QString& path) {
  const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  QByteArray bytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargestEntryBytes) {
    bytes.resize(qsizetype(status.st_size));
    qint64 done = 0;
    while (done < bytes.size()) {
      const ssize_t step = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
      if (step < 0 && errno == EINTR) continue;
      if (step <= 0) break;
      done += step;
    }
    if (done != bytes.size()) bytes.clear();
  }
  ::close(fd);
  if (bytes.isEmpty()) return std::nullopt;
  return bytes;
}

// Folders the standards want private (the cache's own and the missing ones above it); an
// existing one is left as the user made it.
bool IsFolder(const QString& path) {
  struct stat status {};
  return ::stat(NativeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakePrivateFolder(const QString& path) {
  if (::mkdir(NativeName(path).constData(), 0700) == 0) return true;
  if (errno == ENOENT && path.lastIndexOf('/') > 0 && MakePrivateFolder(path.left(path.lastIndexOf('/'))))
    return ::mkdir(NativeName(path).constData(), 0700) == 0 || errno == EEXIST;
  return errno == EEXIST && IsFolder(path);
}

// The same proportions to within one pixel of the larger picture.
bool SameShape(QSize a, QSize b) {
  const int64_t cross = int64_t(a.width()) * b.height() - int64_t(a.height()) * b.width();
  return std::abs(cross) <= std::max({a.width(), a.height(), b.width(), b.height()});
}

}  // namespace

QString SharedThumbnailCache::DefaultRoot() {
  QString base = NameFromNative(qgetenv("XDG_CACHE_HOME"));
  if (!base.startsWith('/')) base = NameFromNative(qgetenv("HOME")) + "/.cache";
  return base + "/thumbnails";
}

std::optional<int> SharedThumbnailCache::ClassSideFor(int box) {
  for (const SizeClass& sizeClass : kClasses)
    if (box <= sizeClass.side) return sizeClass.side;
  return std::nullopt;
}

QByteArray SharedThumbnailCache::FileUri(const QString& path) {
  // GLib's g_filename_to_uri leaves unreserved characters, sub-delimiters, ':', '@' and '/'.
  return "file://" + NativeName(path).toPercentEncoding("!$&'()*+,;=:@/");
}

std::optional<SharedThumbnailCache::Source> SharedThumbnailCache::SourceOf(const QString& picture) const {
  // The standard keeps no thumbnails of the cache's own files.
  if (picture.startsWith(root_ + "/")) return std::nullopt;
  struct stat status {};
  if (::stat(NativeName(picture).constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return Source{FileUri(picture), int64_t(status.st_mtim.tv_sec), int64_t(status.st_size)};
}

QString SharedThumbnailCache::EntryPath(const QByteArray& uri, int classSide) const {
  const QByteArray name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
  return root_ + "/" + FolderFor(classSide) + "/" + QString::fromLatin1(name) + ".png";
}

QImage SharedThumbnailCache::Find(const QString& picture, int box, QSize shape) const {
  const std::optional<int> classSide = ClassSideFor(box);
  const std::optional<Source> source = SourceOf(picture);
  if (!classSide || !source || shape.isEmpty()) return {};
  std::optional<QByteArray> bytes = ReadEntry(EntryPath(source->uri, *classSide));
  if (!bytes) return {};
  QBuffer buffer(&*bytes);
  QImageReader reader(&buffer, "png");
  const QSize size = reader.size();
  if (!size.isValid() || std::max(size.width(), size.height()) > *classSide) return {};
  if (size.width() < shape.width() || size.height() < shape.height() || !SameShape(size, shape)) return {};
  // The keys come with the picture: Qt's reader gives none before it (their names hold colons).
  const QImage image = reader.read();
  if (image.size() != size || image.text("Thumb::URI").toUtf8() != source->uri) return {};
  bool known = false;
  if (image.text("Thumb::MTime").toLongLong(&known) != source->modified || !known) return {};
  const QString statedSize = image.text("Thumb::Size");
  if (!statedSize.isEmpty() && statedSize.toLongLong() != source->size) return {};
  return image;
}

bool SharedThumbnailCache::Store(const QString& picture, int box, const QImage& thumbnail) const {
  const std::optional<int> classSide = ClassSideFor(box);
  const std::optional<Source> source = SourceOf(picture);
  if (!classSide || !source || thumbnail.isNull()) return false;
  if (std::max(thumbnail.width(), thumbnail.height()) > *classSide) return false;
  if (!MakePrivateFolder(root_) || !MakePrivateFolder(root_ + "/" + FolderFor(*classSide))) return false;
  // The keys go with the picture: the writer's own text option cuts names at their colons.
  QImage entryImage = thumbnail.convertToFormat(QImage::Format_RGB888);
  entryImage.setText("Thumb::URI", QString::fromLatin1(source->uri));
  entryImage.setText("Thumb::MTime", QString::number(source->modified));
  entryImage.setText("Thumb::Size", QString::number(source->size));
  entryImage.setText("Software", "Pictavo");
  QByteArray png;
  QBuffer buffer(&png);
  QImageWriter writer(&buffer, "png");
  writer.setCompression(1);  // a thumbnail is read far more often than written, and both must be quick
  if (!writer.write(entryImage)) return false;
  const QString entry = EntryPath(source->uri, *classSide);
  QString temporary;
  const int fd = file_renaming::CreateBeside(entry, temporary);
  if (fd < 0) return false;
  int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
  if (!error) error = file_renaming::WriteAll(fd, png.constData(), png.size());
  if (::close(fd) != 0 && !error) error = errno;
  // No sync: an entry lost in a crash is made again, one torn is unreadable and replaced.
  if (!error) error = file_renaming::Rename(temporary, entry, true);
  if (error) ::unlink(NativeName(temporary).constData());
  return error == 0;
}

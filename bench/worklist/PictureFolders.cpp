/*
 * Saves one generated JPEG under the home folder and hard-links it into each requested folder
 * under numbered names. A failed step gives an empty path and leaves whatever was already made in
 * place.
 */
#include "bench/worklist/PictureFolders.h"

#include <QFile>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kPictureWidth = 48, kPictureHeight = 32;

// Made private, and refused when something else (a link, a file) is in its place already.
bool MakePrivateFolder(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  // lstat examines the entry itself, so a symbolic link to a folder fails S_ISDIR.
  return ::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

PictureFolders::PictureFolders(const QString& home)
    : documents_(home + "/Documents"), picture_(home + "/picture.jpg") {}

bool PictureFolders::MakePicture() {
  if (QFile::exists(picture_)) return true;
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  // The channels peak at 47 * 5 = 235 and 31 * 7 = 217, within 255.
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) picture.setPixel(x, y, qRgb(x * 5, y * 7, 128));
  return picture.save(picture_, "JPEG", 85);
}

QString PictureFolders::Make(const QString& name, int count) {
  const QString folder = documents_ + "/" + name;
  // mkdir creates one level only, so Documents must come before the folder.
  if (!MakePicture() || !MakePrivateFolder(documents_) || !MakePrivateFolder(folder)) return {};
  const QByteArray picture = QFile::encodeName(picture_);
  for (int i = 1; i <= count; ++i) {
    const QByteArray link = QFile::encodeName(QStringLiteral("%1/%2%3.jpg").arg(folder, name).arg(i, 5, 10, QChar('0')));
    // link never replaces an existing name, so a folder already holding picture 00001 makes the
    // call fail.
    if (::link(picture.constData(), link.constData()) != 0) {
      std::perror(link.constData());
      return {};
    }
  }
  return folder;
}

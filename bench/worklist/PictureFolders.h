#pragma once

#include <QString>

// The bench's pictures: one small JPEG of a camera's 3:2 shape, made once, and folders that
// hold it under many names as hard links, so that thousands of pictures take no room.
class PictureFolders {
 public:
  // Below `home` (the bench's private home): the picture and the folders in its Documents.
  explicit PictureFolders(const QString& home);

  // A folder of `count` pictures named <name>00001.jpg …, made mode 0700; its path, or "" when
  // it cannot be made whole.
  QString Make(const QString& name, int count);

 private:
  bool MakePicture();

  QString documents_;
  QString picture_;
};

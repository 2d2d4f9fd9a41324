#pragma once

// Opening a file with Exiv2 0.27, whose API hands its objects out as std::auto_ptr only
// (deprecated since C++11; Clang warns wherever the type is named). This is the one place that
// names it; callers hold the result in `auto`.

#include "platform/base/NativeName.h"
#include "platform/base/PictureFile.h"

#include <QFile>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <memory>

namespace exiv2_file {

// An image Exiv2 opened from a picture file, with the descriptor its reader opened it through.
class OpenedImage {
 public:
  Exiv2::Image* get() const { return image_.get(); }
  Exiv2::Image* operator->() const { return image_.get(); }
  Exiv2::Image& operator*() const { return *image_; }

 private:
  friend OpenedImage Open(const QString& path);
  regular_file::Descriptor file_;  // outlives the image, which reads through its name
  std::unique_ptr<Exiv2::Image> image_;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// A picture file from outside, opened as every engine opens one (platform/base/PictureFile.h):
// a regular file only, a JPEG within the segment budget. Exiv2 opens files by name, so it is
// given the name of the checked descriptor, never the path again. A plain file reader: a path
// never makes the metadata library go to the network. Throws Exiv2::Error as
// ImageFactory::open does (also for a file refused by the check); for reading only.
inline OpenedImage Open(const QString& path) {
  OpenedImage opened;
  opened.file_ = picture_file::Open(path);
  if (!opened.file_)
    throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, NativeName(path).toStdString(), "not a picture file");
  Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(regular_file::ProcName(opened.file_).toStdString()));
  opened.image_.reset(Exiv2::ImageFactory::open(file).release());
  return opened;
}

// A file this program has just written itself and will change: opened by its name, so that
// Exiv2 can write the changes back (it replaces the file by name).
inline Exiv2::Image::AutoPtr OpenOwnFile(const QString& path) {
  Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(NativeName(path).toStdString()));
  return Exiv2::ImageFactory::open(file);
}
#pragma GCC diagnostic pop

}  // namespace exiv2_file

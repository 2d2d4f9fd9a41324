#pragma once

// Opening a file with Exiv2 0.27, whose API hands its objects out as std::auto_ptr only
// (deprecated since C++11; Clang warns wherever the type is named). This is the one place that
// names it; callers hold the result in `auto`.

#include <QFile>
#include <QString>

#include <exiv2/exiv2.hpp>

namespace exiv2_file {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// A plain file reader: a path never makes the metadata library go to the network. Throws
// Exiv2::Error as ImageFactory::open does.
inline Exiv2::Image::AutoPtr Open(const QString& path) {
  Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(QFile::encodeName(path).toStdString()));
  return Exiv2::ImageFactory::open(file);
}
#pragma GCC diagnostic pop

}  // namespace exiv2_file

// pictavo-bench-workfolder fill DIR COUNT: COUNT files in DIR (every tenth read-only, every
// seventh hidden) and one sub-folder with a file.
// pictavo-bench-workfolder clear DIR: deletes DIR's temporary files as the settings dialog does
// and prints the microseconds the deletion took (the program's own start is not the dialog's).
#include "app/TemporaryFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteFile(const QByteArray& path, mode_t mode) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  const char content[] = "temporary copy";
  const bool written = ::write(fd, content, sizeof content) == static_cast<ssize_t>(sizeof content);
  return ::close(fd) == 0 && written;
}

int Fill(const QByteArray& folder, int count) {
  if (::mkdir(folder.constData(), 0700) != 0 || ::mkdir((folder + "/sub").constData(), 0700) != 0) return 1;
  if (!WriteFile(folder + "/sub/kept.jpg", 0600)) return 1;
  for (int i = 0; i < count; ++i) {
    const QByteArray name = (i % 7 == 0 ? "/.copy" : "/copy") + QByteArray::number(i) + ".jpg";
    if (!WriteFile(folder + name, i % 10 == 0 ? 0400 : 0600)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "fill") == 0) return Fill(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "clear") == 0) {
    const auto start = std::chrono::steady_clock::now();
    DeleteTemporaryFiles(QFile::decodeName(argv[2]));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
    return MeasureTemporaryFiles(QFile::decodeName(argv[2])).count == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "usage: %s fill DIR COUNT | clear DIR\n", argv[0]);
  return 2;
}

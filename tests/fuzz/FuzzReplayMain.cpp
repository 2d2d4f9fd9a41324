// The main of a fuzz target outside libFuzzer: runs the target once on each input file named
// (a folder stands for the files in it), so the ordinary suite replays the seeds and the saved
// regression inputs. Options starting with '-' are libFuzzer's and are ignored.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

QStringList InputFiles(const QString& argument) {
  if (!QFileInfo(argument).isDir()) return {argument};
  QStringList files;
  QDirIterator it(argument, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  int ran = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    for (const QString& path : InputFiles(QString::fromLocal8Bit(argv[i]))) {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
      }
      const QByteArray input = file.readAll();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
      ++ran;
    }
  }
  std::printf("replayed %d inputs\n", ran);
  // A replay that ran nothing has checked nothing.
  return ran > 0 ? 0 : 1;
}

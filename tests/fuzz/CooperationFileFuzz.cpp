// The cooperation file the poster application reads: whatever bytes the hand-off paths hold
// (a file name is any byte but NUL and "/"), the file reads back, line by line, as exactly the
// paths that hold no line break, in their order and byte for byte.
#include "launcher/HandOff.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The paths, one per NUL-separated piece, as the file system hands them over.
  fuzz::ByteReader input(data, size);
  QStringList paths;
  while (!input.AtEnd()) paths << QFile::decodeName(input.Until('\0'));

  const QString file = fuzz::PrivateDir() + "/cooperation.txt";
  FUZZ_CHECK(WriteCooperationFile(file, paths));

  QList<QByteArray> expected;
  for (const QString& path : paths) {
    if (!path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'))) expected << QFile::encodeName(path);
  }
  QList<QByteArray> lines = fuzz::ReadWhole(file).split('\n');
  FUZZ_CHECK(lines.takeLast().isEmpty());  // every line ends with its line break
  for (QByteArray& line : lines) {
    FUZZ_CHECK(line.endsWith('\r'));
    line.chop(1);
  }
  FUZZ_CHECK(lines == expected);
  return 0;
}

// pictavo-bench-convert OUTPUT_FOLDER JPEG...: converts each JPEG as the conversion dialog
// does at its defaults (JPEG, quality position 7) with one quarter turn, through the program's
// own export chain, then prints its peak memory in KiB.

#include "imaging/DecoderCodes.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageExport.h"
#include "imaging/SaveParameters.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: pictavo-bench-convert OUTPUT_FOLDER JPEG...\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString workDir = folder + "/.work";
  QDir().mkpath(workDir);
  ImageAccess access;
  for (int i = 2; i < argc; ++i) {
    ExportSource source;
    source.path = QString::fromLocal8Bit(argv[i]);
    source.decoderCode = kCodeJpeg;
    source.quarterTurns = 1;
    source.appliedEdits = 1;
    const ExportOutcome outcome =
        ExportImage(source, folder, ExportFormat::Jpeg, kDefaultQualityPosition, *access.CameraRaw(), workDir);
    if (!outcome.ok) {
      std::fprintf(stderr, "pictavo-bench-convert: %s: %s\n", argv[i], qPrintable(outcome.reason));
      return 1;
    }
  }
  rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

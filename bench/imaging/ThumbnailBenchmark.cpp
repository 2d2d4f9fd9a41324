// One thumbnail per iteration through each engine, over the pictures named by
// PICTAVO_BENCH_PICTURES (colon-separated).
#include "bench/imaging/ThumbnailRun.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QStringList Pictures() { return qEnvironmentVariable("PICTAVO_BENCH_PICTURES").split(':', Qt::SkipEmptyParts); }

void Thumbnails(benchmark::State& state, uint16_t code) {
  const QStringList pictures = Pictures();
  // Without this check the modulo in the loop would divide by zero.
  if (pictures.isEmpty()) {
    state.SkipWithError("PICTAVO_BENCH_PICTURES names no pictures");
    return;
  }
  // Built before the timed loop, so its construction is not measured, and shared by all
  // iterations.
  ImageAccess access;
  qsizetype next = 0;
  for (auto _ : state) {
    // The index wraps round the list, so three pictures are drawn in the order 0, 1, 2, 0. No
    // output path is passed, which keeps JPEG encoding out of the time.
    if (!MakeThumbnail(access, pictures[next++ % pictures.size()], code)) {
      state.SkipWithError("not drawn");
      break;  // a skipped run must leave the loop itself
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ThumbnailBuiltInEngine(benchmark::State& state) { Thumbnails(state, 4); }
void BM_ThumbnailSecondEngine(benchmark::State& state) { Thumbnails(state, 3); }
BENCHMARK(BM_ThumbnailBuiltInEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailSecondEngine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform plugin when constructed. A
  // value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

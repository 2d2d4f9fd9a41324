// Filling the folder list from a folder's paths and sorting it by name, at folder sizes a user
// meets, beside the same sort done pass by pass as a bubble sort.
#include "app/AppSettings.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/SortOrder.h"
#include "tests/catalogue/LiteralBubbleSort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// A folder of `count` empty camera-named files, in the scrambled order a directory listing
// gives, made once per size for the whole run.
const QStringList& FolderPaths(int count) {
  static QTemporaryDir root(QDir::tempPath() + "/pictavo-bench-XXXXXX");
  static std::map<int, QStringList> folders;
  QStringList& paths = folders[count];
  if (!paths.isEmpty()) return paths;
  const QString folder = root.path() + QStringLiteral("/%1").arg(count);
  QDir().mkpath(folder);
  for (int index = 0; index < count; ++index) {
    const QString path = folder + QStringLiteral("/IMG_%1.JPG").arg(index, 5, 10, QChar('0'));
    QFile(path).open(QIODevice::WriteOnly);
    paths << path;
  }
  std::shuffle(paths.begin(), paths.end(), std::mt19937(1));
  return paths;
}

struct Application {
  AppSettings settings;
  int viewMode = kFolderMode;
  QString workDir = QDir::tempPath();
  int gridColumns = 5;
  CatalogueContext Context() { return {&settings, &viewMode, &workDir, &gridColumns}; }
};

void BM_FillAndSortByName(benchmark::State& state) {
  const QStringList& paths = FolderPaths(static_cast<int>(state.range(0)));
  Application application;
  CKestoDoc doc(application.Context());
  for (auto _ : state) doc.FillFolderList(paths);
  state.SetComplexityN(state.range(0));
}

// Sorting only: the chain is put back into the folder's order before each run.
template <void (*Sort)(CThumbChain&, int)>
void SortByName(benchmark::State& state) {
  Application application;
  CThumbChain chain(application.settings);
  for (const QString& path : FolderPaths(static_cast<int>(state.range(0)))) chain.AddItem(path, 0, 0, 0);
  std::vector<CThumbItem*> folderOrder;
  for (CThumbItem* item = chain.Head(); item; item = item->next) folderOrder.push_back(item);
  for (auto _ : state) {
    state.PauseTiming();
    CThumbItem* previous = nullptr;
    for (CThumbItem* item : folderOrder) previous = chain.MoveAfter(item, previous);
    state.ResumeTiming();
    Sort(chain, kSortByName);
  }
  state.SetComplexityN(state.range(0));
}

void BM_SortByName(benchmark::State& state) { SortByName<SortVisibleItems>(state); }
void BM_BubbleSortByName(benchmark::State& state) { SortByName<LiteralBubbleSort>(state); }

BENCHMARK(BM_FillAndSortByName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SortByName)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BubbleSortByName)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

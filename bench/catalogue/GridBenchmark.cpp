// The thumbnail grid beside the floor any drawing has: a full window of large cells (about 200,
// thumbnails made once beforehand) redrawn into the back buffer and scrolled by one wheel notch,
// and a selection click, each beside filling and blitting a window-sized QImage as often as the
// grid paints the window.
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "imaging/ImageAccess.h"
#include "platform/resources/ResourceLibrary.h"
#include "tools/fixtures/Fixtures.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize kWindow(3840, 2160);  // 21 columns, 8 rows and a part of a ninth
constexpr int kItems = 400;
constexpr int kPictures = 8;

// A window that shows one QImage, as the view shows its back buffer.
class BlitWindow : public QWidget {
 public:
  BlitWindow() : image_(kWindow, QImage::Format_RGB32) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kWindow);
  }
  void FillAndBlit(QRgb colour) {
    image_.fill(colour);
    repaint();
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

 private:
  QImage image_;
};

// The work list of kItems pictures with their thumbnails, shown in a window-sized view.
class GridScene {
 public:
  GridScene() : document_(CatalogueContext{&settings_, &viewMode_, &workDir_, &columns_}) {
    workDir_ = folder_.path();
    QStringList pictures;
    for (int n = 0; n < kPictures; ++n) {
      pictures << folder_.filePath(QStringLiteral("IMG_%1.jpg").arg(n, 4, 10, QChar('0')));
      fixtures::WriteJpeg(pictures.last(), fixtures::QuadrantPicture(1200, 800));
    }
    for (int n = 0; n < kItems; ++n) document_.m_images.AddWorkImage(pictures[n % kPictures], n % 4, 0, 0);
    view_ = std::make_unique<CThumbView>(ThumbViewContext{&document_, &settings_, &viewMode_, &columns_, &loading_,
                                                          &workDir_, &imageAccess_});
    view_->resize(kWindow);
    view_->show();
    // Only a window on the screen paints, and the view scrolls its back buffer only once painted.
    if (!QTest::qWaitForWindowExposed(view_.get())) qFatal("the grid's window was never shown");
    view_->RedrawAll();
    for (CThumbItem* item : document_.m_images.WorkList().Visible()) {
      item->imageRect = imageAccess_.GetPhysicalSize(item->path, item->decoderCode, 0);
      view_->Grid().PlaceThumbnail(*item);
      view_->Grid().RenderThumbnail(*item);
    }
    view_->RedrawAll();
  }

  CThumbView& View() { return *view_; }
  CKestoDoc& Document() { return document_; }

  void WheelNotch(int delta) {
    QWheelEvent wheel(QPointF(10, 10), view_->viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, delta}, Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &wheel);
  }

 private:
  QTemporaryDir folder_;
  AppSettings settings_;
  int viewMode_ = kWorkListMode;
  QString workDir_;
  int columns_ = 0;
  int loading_ = 0;
  ImageAccess imageAccess_;
  CKestoDoc document_;
  std::unique_ptr<CThumbView> view_;
};

// Made on first use and gone before the application object: windows cannot outlive it.
std::unique_ptr<GridScene> scene;
std::unique_ptr<BlitWindow> blitWindow;

GridScene& Scene() {
  if (!scene) scene = std::make_unique<GridScene>();
  return *scene;
}

BlitWindow& Blit() {
  if (!blitWindow) {
    blitWindow = std::make_unique<BlitWindow>();
    blitWindow->show();
    if (!QTest::qWaitForWindowExposed(blitWindow.get())) qFatal("the blit window was never shown");
  }
  return *blitWindow;
}

// Two paints a round: the full redraw and the scroll.
void BM_GridRedrawAndWheelNotch(benchmark::State& state) {
  GridScene& scene = Scene();
  int delta = -120;
  for (auto _ : state) {
    scene.View().RedrawAll();
    scene.WheelNotch(delta);
    delta = -delta;
  }
}
BENCHMARK(BM_GridRedrawAndWheelNotch)->Unit(benchmark::kMillisecond);

void BM_QImageFillAndBlitTwice(benchmark::State& state) {
  BlitWindow& window = Blit();
  for (auto _ : state) {
    window.FillAndBlit(qRgb(51, 51, 51));
    window.FillAndBlit(qRgb(52, 52, 52));
  }
}
BENCHMARK(BM_QImageFillAndBlitTwice)->Unit(benchmark::kMillisecond);

// Clicks two cells in turn: every click changes the selection and repaints the window once.
void BM_GridSelectionClick(benchmark::State& state) {
  GridScene& scene = Scene();
  scene.View().verticalScrollBar()->setValue(0);
  const QPoint cells[2] = {{90, 130}, {270, 400}};
  int next = 0;
  for (auto _ : state) {
    QTest::mouseClick(scene.View().viewport(), Qt::LeftButton, {}, cells[next]);
    next = 1 - next;
  }
  if (scene.Document().m_images.CountSelected() != 1) state.SkipWithError("the click selected nothing");
}
BENCHMARK(BM_GridSelectionClick)->Unit(benchmark::kMillisecond);

void BM_QImageFillAndBlitOnce(benchmark::State& state) {
  BlitWindow& window = Blit();
  QRgb colour = qRgb(51, 51, 51);
  for (auto _ : state) {
    window.FillAndBlit(colour);
    colour ^= 1;
  }
}
BENCHMARK(BM_QImageFillAndBlitOnce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetCurrentResources(ResourceLibrary::Load("409"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  scene.reset();
  blitWindow.reset();
  return 0;
}

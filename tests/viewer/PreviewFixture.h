#pragma once

#include "mainwnd/ZoomToolBar.h"
#include "tests/support/MainFrameFixture.h"
#include "viewer/PreviewDlg.h"
#include "viewer/PreviewGeometry.h"

#include "app/ZoomMath.h"

#include <QComboBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// The frame's side of the preview, with the help command counted: the frame itself leaves help
// to its own handler.
class CountingHost : public PreviewHost {
 public:
  explicit CountingHost(CMainFrame& frame) : frame_(frame) {}
  CThumbList* PreviewImages() override { return frame_.PreviewImages(); }
  void RefreshItemThumbnail(CThumbItem& item) override {
    ++thumbnailRefreshes;
    frame_.RefreshItemThumbnail(item);
  }
  bool CanPrintSingleImage() const override { return frame_.CanPrintSingleImage(); }
  void PrintSingleImage(CThumbItem& item, QWidget* parent) override { frame_.PrintSingleImage(item, parent); }
  bool CanShowImageInformation() const override { return frame_.CanShowImageInformation(); }
  void ShowImageInformation(CThumbItem& item, QWidget* parent) override { frame_.ShowImageInformation(item, parent); }
  void RunHelpCommand() override { ++helpCommands; }
  int thumbnailRefreshes = 0;
  int helpCommands = 0;

 private:
  CMainFrame& frame_;
};

// The preview opened over the real main window on pictures of a private folder.
class PreviewTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    host_ = std::make_unique<CountingHost>(*frame_);
  }

  // A lossless picture whose colours come back exactly: at 50.8 dpi, 200 pixels are 100 mm,
  // which the preview shows 300 pixels wide.
  QString Tiff(const QString& name, const QImage& picture, double dpi = 50.8) {
    const QString path = folder_ + "/" + name;
    fixtures::PictureOptions options;
    options.xDpi = options.yDpi = dpi;
    EXPECT_TRUE(fixtures::WriteTiff(path, {picture}, options));
    return path;
  }

  void LoadPaths(const QStringList& paths) {
    for (const QString& path : paths) Images().AddWorkImage(path, 0, 0, 0);
    frame_->EnterWorkListMode(true);
    FinishLoading();
  }

  void Focus(const QString& name) {
    for (CThumbItem* item : Images().WorkList().Visible()) item->focused = item->fileName == name;
  }

  // Runs `body` with the preview open on the focused image and closes it afterwards; the
  // preview's answer.
  int WithPreview(const std::function<void(CPreviewDlg&)>& body) {
    CPreviewDlg preview(*app_, *host_, frame_);
    preview_ = &preview;
    // Before the window opens: its render timer may run out before `body` starts.
    if (renderGate_) preview.SetRenderGate(renderGate_);
    QTimer::singleShot(0, &preview, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
      body(preview);
      if (preview.isVisible()) preview.reject();
    });
    const int result = preview.DoModal();
    preview_ = nullptr;
    return result;
  }

  // Waits for the first rendering and paints the window again.
  static void WaitRendered(CPreviewDlg& preview, bool corrected = false) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.HasCache(corrected); }, 10000));
    preview.repaint();
  }

  // Waits until the render timer has run out: no rendering can come after that by itself.
  static void WaitRenderIdle(CPreviewDlg& preview) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.RenderPending(); }, 10000));
  }

  static QRgb At(const CPreviewDlg& preview, int x, int y) { return preview.BackBuffer()->pixel(x, y); }

  RECT View() const { return app_->m_rcZoomView; }

  std::unique_ptr<CountingHost> host_;
  CPreviewDlg* preview_ = nullptr;
  // The render gate of every preview WithPreview opens.
  std::function<bool(const DrawRequest&)> renderGate_;
};

inline constexpr QRgb kDark = 0xFF333333;

inline bool Near(QRgb a, QColor b, int tolerance = 12) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

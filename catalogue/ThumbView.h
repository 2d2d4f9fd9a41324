#pragma once

#include <QImage>
#include <QWidget>

// The upper pane of the main window, where the thumbnail grid is drawn. It paints from its
// own back buffer; while the list is empty the buffer shows the hint of how to fill it.
class CThumbView : public QWidget {
 public:
  explicit CThumbView(QWidget* parent = nullptr);

  // Draws the back buffer anew at the view's size and repaints at once.
  void RebuildBackBuffer();
  const QImage& BackBuffer() const { return backBuffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawBackBuffer();
  void DrawEmptyListHint(QPainter& painter);

  QImage backBuffer_;
};

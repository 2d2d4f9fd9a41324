#pragma once

// The print dialog's page preview: the paper at its aspect ratio, its printable area, and the
// picture where the job will put it, cropped as the page crops it.

#include "printing/PagePlan.h"

#include <QImage>
#include <QWidget>

class PagePreview : public QWidget {
 public:
  explicit PagePreview(QWidget* parent = nullptr);

  // `picture` as stored (upright as the grid shows it before the item's turns); the page turns it.
  void ShowPage(const PlannedPage& page, const QImage& picture);
  void ShowNothing();
  // What is shown; no paper when nothing is.
  const PlannedPage& Page() const { return page_; }
  // Where the paper, its printable area and the picture are drawn, in the widget.
  QRectF PaperArea() const;
  QRectF OnScreen(const RECT& devicePixels) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlannedPage page_;
  QImage picture_;
};

#pragma once

#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "imaging/ImageAccess.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tools/fixtures/Fixtures.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

// A shown thumbnail view over a real document, image facade and the English resource library,
// with the application state it reads owned by the test.
class ThumbViewTest : public CatalogueTest {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    document_ = std::make_unique<CKestoDoc>(Context());
  }
  void TearDown() override {
    view_.reset();
    SetCurrentResources(nullptr);
  }

  CThumbView& ShowView(int width, int height) {
    view_ = std::make_unique<CThumbView>(ThumbViewContext{document_.get(), &settings_, &viewMode_, &gridColumns_,
                                                          &loading_, &workDir_, &imageAccess_});
    view_->resize(width, height);
    view_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    view_->RedrawAll();
    return *view_;
  }

  // A picture file whose four quadrants are red, green, blue and white.
  QString MakePicture(const QString& name, int width, int height) {
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(width, height)));
    return path;
  }

  // Adds the file to the current list and makes its thumbnail as the loading run does.
  CThumbItem* AddLoaded(const QString& path) {
    CThumbChain& chain = document_->m_images.CurrentChain();
    if (viewMode_ == kWorkListMode) {
      document_->m_images.AddWorkImage(path, 0, 0, 0);
    } else {
      document_->m_images.AddFolderImage(path);
    }
    CThumbItem* item = chain.Cursor();
    item->imageRect = imageAccess_.GetPhysicalSize(item->path, item->decoderCode, 0);
    return item;
  }

  int Render(CThumbItem& item) {
    view_->Grid().PlaceThumbnail(item);
    return view_->Grid().RenderThumbnail(item);
  }

  // Items named 1.jpg … n.jpg in the current list (empty files: cells without thumbnails).
  void AddNumbered(int count) {
    for (int n = 1; n <= count; ++n) {
      const QString path = MakeFile(QString::number(n) + ".jpg");
      if (viewMode_ == kWorkListMode) {
        document_->m_images.AddWorkImage(path, 0, 0, 0);
      } else {
        document_->m_images.AddFolderImage(path);
      }
    }
  }

  CThumbItem* Item(const QString& fileName) { return ItemNamed(document_->m_images.CurrentChain(), fileName); }

  QRgb Pixel(int x, int y) const { return view_->BackBufferImage()->pixel(x, y) | 0xFF000000u; }

  // The centre of the item's cell in view coordinates.
  QPoint CellCentre(const CThumbItem& item) const {
    const QRect cell(item.cellRect.left, item.cellRect.top, item.cellRect.Width(), item.cellRect.Height());
    return cell.center() - QPoint(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
  }

  // A shown work list of `before` numbered items, one loaded picture and `after` more numbered
  // items; the picture's item.
  CThumbItem* ShowWorkListWithPicture(int before, int after, int viewHeight) {
    viewMode_ = kWorkListMode;
    AddNumbered(before);
    CThumbItem* picture = AddLoaded(MakePicture("p.jpg", 300, 200));
    AddNumbered(after);
    ShowView(600, viewHeight);
    EXPECT_EQ(Render(*picture), 0);
    view_->RedrawAll();
    return picture;
  }

  // Whatever drew the buffer last (a scroll, a click, a key) drew what a full redraw draws.
  void ExpectSameAsFullRedraw() {
    const QImage drawn = *view_->BackBufferImage();
    view_->RedrawAll();
    EXPECT_EQ(drawn, *view_->BackBufferImage());
  }

  int loading_ = 0;
  ImageAccess imageAccess_;
  std::unique_ptr<CKestoDoc> document_;
  std::unique_ptr<CThumbView> view_;
};

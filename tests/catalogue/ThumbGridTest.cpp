/*
 * Checks the thumbnail grid by the pixels it paints: where thumbnails, shadows, frames, captions
 * and edit marks land in a cell, and in which colours. A test sets the mode, fills a list, shows
 * the view, renders the items whose thumbnails it needs and redraws after later changes before it
 * reads pixels. Most coordinates follow from the large cell of 180 × 265 pixels, whose thumbnail
 * box is 158 pixels square with its corner at (11, 26). Rectangles exclude their right and bottom
 * edges, so that box ends at x = 168 and y = 183.
 */
#include "catalogue/GridGeometry.h"
#include "tests/catalogue/ThumbViewFixture.h"
#include "tests/support/LogRecorder.h"

#include <functional>

namespace {

constexpr QRgb kWorkBackground = qRgb(51, 51, 51);
constexpr QRgb kOuterFrame = qRgb(20, 27, 37);
constexpr QRgb kInnerFrame = qRgb(81, 81, 81);
constexpr QRgb kFocus = qRgb(231, 201, 1);

// The quadrant colour a JPEG pixel shows (its compression moves colours a little).
enum class Quadrant { Red, Green, Blue, White, Other };
// Each channel must be clearly high (over 180) or low (under 80); one in between, as in (200, 120,
// 30), gives Other, which no case expects.
Quadrant QuadrantOf(QRgb pixel) {
  const bool r = qRed(pixel) > 180, g = qGreen(pixel) > 180, b = qBlue(pixel) > 180;
  const bool r0 = qRed(pixel) < 80, g0 = qGreen(pixel) < 80, b0 = qBlue(pixel) < 80;
  if (r && g0 && b0) return Quadrant::Red;
  if (r0 && g && b0) return Quadrant::Green;
  if (r0 && g0 && b) return Quadrant::Blue;
  if (r && g && b) return Quadrant::White;
  return Quadrant::Other;
}

// Alpha is forced to 255 before comparing, so the colour passed must be opaque, as qRgb makes it.
// QRect's right() and bottom() are the last pixels inside, hence the <= in both loops.
bool RectHasColour(const QImage& image, const QRect& rect, QRgb colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) == colour) return true;
  return false;
}

}  // namespace

// Each size and quarter turn: where the thumbnail sits in its cell and which corner of the
// picture shows where.
TEST_F(ThumbViewTest, ThumbnailsSitCentredInTheirBoxAndShowTheTurnedCorners) {
  struct Case {
    int thumbMode, width, height, turns;
    RECT thumb;
    Quadrant topLeft, topRight, bottomLeft, bottomRight;
  };
  // The box is 158, 122 or 80 pixels for sizes 0, 1 and 2. A 3:2 picture in 158 is 158 × 105 and
  // leaves 53 rows, 27 above and 26 below: top 26 + 27 = 53, bottom 158. One turn is clockwise and
  // swaps the sides, so the 27 goes to the left instead: 11 + 27 = 38. The red corner then moves
  // from top left to top right.
  const Case cases[] = {
      {0, 3000, 2000, 0, {11, 53, 169, 158}, Quadrant::Red, Quadrant::Green, Quadrant::Blue, Quadrant::White},
      {0, 3000, 2000, 1, {38, 26, 143, 184}, Quadrant::Blue, Quadrant::Red, Quadrant::White, Quadrant::Green},
      {0, 3000, 2000, 2, {11, 53, 169, 158}, Quadrant::White, Quadrant::Blue, Quadrant::Green, Quadrant::Red},
      {0, 3000, 2000, 3, {38, 26, 143, 184}, Quadrant::Green, Quadrant::White, Quadrant::Red, Quadrant::Blue},
      {1, 3000, 2000, 0, {11, 47, 133, 128}, Quadrant::Red, Quadrant::Green, Quadrant::Blue, Quadrant::White},
      {1, 3000, 2000, 1, {32, 26, 113, 148}, Quadrant::Blue, Quadrant::Red, Quadrant::White, Quadrant::Green},
      {2, 3000, 2000, 0, {11, 40, 91, 93}, Quadrant::Red, Quadrant::Green, Quadrant::Blue, Quadrant::White},
      {2, 1000, 1000, 0, {11, 26, 91, 106}, Quadrant::Red, Quadrant::Green, Quadrant::Blue, Quadrant::White},
  };
  viewMode_ = kWorkListMode;
  const QString wide = MakePicture("wide.jpg", 3000, 2000), square = MakePicture("square.jpg", 1000, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.thumbMode << " turns " << c.turns);
    settings_.thumbnailSize = c.thumbMode;
    document_->m_images.WorkList().RemoveAll();
    ShowView(600, 400);
    CThumbItem* item = AddLoaded(c.width == c.height ? square : wide);
    item->quarterTurns = c.turns;
    ASSERT_EQ(Render(*item), 0);
    EXPECT_EQ(item->thumbRect, c.thumb);
    // The thumbnail itself is made unturned; the grid turns its copy.
    const QSize placed(c.thumb.Width(), c.thumb.Height());
    const QSize unturned = c.turns % 2 ? placed.transposed() : placed;
    EXPECT_EQ(item->thumbDC->Surface()->size(), unturned);
    view_->RedrawAll();
    const RECT& t = c.thumb;
    // The probes lie four pixels inside each corner; right and bottom are exclusive, so right - 5
    // mirrors left + 4.
    EXPECT_EQ(QuadrantOf(Pixel(t.left + 4, t.top + 4)), c.topLeft);
    EXPECT_EQ(QuadrantOf(Pixel(t.right - 5, t.top + 4)), c.topRight);
    EXPECT_EQ(QuadrantOf(Pixel(t.left + 4, t.bottom - 5)), c.bottomLeft);
    EXPECT_EQ(QuadrantOf(Pixel(t.right - 5, t.bottom - 5)), c.bottomRight);
  }
}

TEST_F(ThumbViewTest, AThumbnailCastsThreeShadowLinesDarkestFirst) {
  viewMode_ = kWorkListMode;
  ShowView(600, 400);
  CThumbItem* item = AddLoaded(MakePicture("wide.jpg", 3000, 2000));
  ASSERT_EQ(Render(*item), 0);
  view_->RedrawAll();
  // Each probe goes one pixel further out and one further along: rows 158, 159 and 160 lighten
  // from 63 over 75 to 84, close to the cell's own 88.
  EXPECT_EQ(Pixel(12, 158), qRgb(63, 63, 63));  // under the thumbnail (11, 53, 169, 158)
  EXPECT_EQ(Pixel(13, 159), qRgb(75, 75, 75));
  EXPECT_EQ(Pixel(14, 160), qRgb(84, 84, 84));
  EXPECT_EQ(Pixel(169, 54), qRgb(63, 63, 63));  // right of it
  EXPECT_EQ(Pixel(171, 56), qRgb(84, 84, 84));
  EXPECT_EQ(Pixel(11, 158), qRgb(88, 88, 88));  // the shadow starts one pixel in
}

TEST_F(ThumbViewTest, SevenCellsInThreeColumnsFillThreeRows) {
  viewMode_ = kWorkListMode;
  AddNumbered(7);
  ShowView(600, 900);
  // A width of 600 holds three columns of 180 and leaves 60 pixels over. The seventh cell, index
  // 6, is row 2, column 0: top 2 · 265 = 530, bottom 795. The sixth is row 1, column 2: left 2 ·
  // 180 = 360.
  EXPECT_EQ(gridColumns_, 3);
  EXPECT_EQ(Item("7.jpg")->cellRect, (RECT{0, 530, 180, 795}));
  EXPECT_EQ(Item("6.jpg")->cellRect, (RECT{360, 265, 540, 530}));
  EXPECT_EQ(Pixel(0, 530), kOuterFrame);
  EXPECT_EQ(Pixel(1, 531), kInnerFrame);
  EXPECT_EQ(Pixel(5, 600), qRgb(88, 88, 88));
  EXPECT_EQ(Pixel(200, 600), kWorkBackground);  // no eighth cell
  EXPECT_EQ(Pixel(560, 100), kWorkBackground);  // right of the third column
}

// Fill, frames and caption colour of a cell in both modes, selected or not.
TEST_F(ThumbViewTest, CellColoursFollowTheModeAndTheSelection) {
  struct Case {
    int mode;
    bool selected;
    QRgb background, fill, outer, inner, caption, otherCaption;
  };
  // otherCaption is the text colour that must not appear. An unselected folder cell has frames as
  // white as its fill, so they do not show; selected, it has the same grey fill, frames and black
  // text as in the work list.
  const Case cases[] = {
      {kWorkListMode, false, kWorkBackground, qRgb(88, 88, 88), kOuterFrame, kInnerFrame, qRgb(255, 255, 255),
       qRgb(0, 0, 0)},
      {kWorkListMode, true, kWorkBackground, qRgb(155, 155, 155), kOuterFrame, kInnerFrame, qRgb(0, 0, 0),
       qRgb(255, 255, 255)},
      {kFolderMode, false, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
       qRgb(0, 0, 0), qRgb(255, 255, 255)},
      {kFolderMode, true, qRgb(255, 255, 255), qRgb(155, 155, 155), kOuterFrame, kInnerFrame, qRgb(0, 0, 0),
       qRgb(255, 255, 255)},
  };
  const QString path = MakeFile("IMG_0001.jpg", 5000);
  document_->m_images.AddWorkImage(path, 0, 0, 0);
  document_->m_images.AddFolderImage(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " selected " << c.selected);
    viewMode_ = c.mode;
    // Set after the mode, which decides whose first item FirstCurrent gives, and written as 0 or 1
    // each time because the items outlive a case.
    document_->m_images.FirstCurrent()->selected = c.selected ? 1 : 0;
    ShowView(600, 400);
    EXPECT_EQ(Pixel(300, 100), c.background);
    EXPECT_EQ(Pixel(0, 0), c.outer);
    EXPECT_EQ(Pixel(1, 1), c.inner);
    EXPECT_EQ(Pixel(3, 100), c.fill);
    const QImage& buffer = *view_->BackBufferImage();
    // Size, date and name lines, and the rule under the date.
    const int box = GetThumbBoxSize(0);
    EXPECT_TRUE(RectHasColour(buffer, QRect(11, box + 29, 158, 22), c.caption));
    EXPECT_TRUE(RectHasColour(buffer, QRect(11, box + 78, 158, 22), c.caption));
    // White text cannot show on a white cell; elsewhere no text has the other mode's colour.
    if (c.otherCaption != c.fill) {
      // The 71 rows from box + 29 run to the end of the name line (29 + 71 = 78 + 22), so size,
      // date and name are all covered.
      EXPECT_FALSE(RectHasColour(buffer, QRect(11, box + 29, 158, 71), c.otherCaption));
    }
    EXPECT_EQ(Pixel(11, box + 73), c.caption);
    EXPECT_EQ(Pixel(168, box + 73), c.caption);
    EXPECT_EQ(Pixel(169, box + 73), c.fill);
  }
}

TEST_F(ThumbViewTest, APictureNoDecoderCanDrawBecomesTheGreyPlaceholderWithoutDecoder) {
  viewMode_ = kWorkListMode;
  ShowView(600, 400);
  document_->m_images.AddWorkImage(MakeFile("broken.jpg", 3000), 0, 0, 0);
  CThumbItem* item = Item("broken.jpg");
  item->imageRect = {0, 0, 3000, 2000};  // as measured before the file went bad
  const LogRecorder log;
  ASSERT_EQ(Render(*item), 2);
  EXPECT_EQ(item->decoderCode, 0);
  ASSERT_EQ(LogRecorder::Of("pictavo.catalogue").size(), 1);
  EXPECT_TRUE(LogRecorder::Of("pictavo.catalogue")[0].contains(item->path)) << LogRecorder::Messages().join('\n').toStdString();
  EXPECT_EQ(item->thumbRect, (RECT{11, 26, 169, 184}));
  view_->RedrawAll();
  const QRgb grey = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
  EXPECT_EQ(Pixel(11, 100), white);  // border
  EXPECT_EQ(Pixel(168, 100), white);
  // In a square box a diagonal has equal offsets: 60 across and 60 down hits one, 60 from the
  // right the other, while 20 across and 60 down misses both.
  EXPECT_EQ(Pixel(11 + 60, 26 + 60), white);  // the diagonals
  EXPECT_EQ(Pixel(11 + 158 - 60, 26 + 60), white);
  EXPECT_EQ(Pixel(11 + 20, 26 + 60), grey);
  // No shadow for an item without a decoder.
  EXPECT_EQ(Pixel(13, 184), qRgb(88, 88, 88));
  EXPECT_EQ(Pixel(169, 100), qRgb(88, 88, 88));
}

TEST_F(ThumbViewTest, FocusFrameIsTwoPixelsInsetTwoOnTheLeftAndTopAndOneOnTheRightAndBottom) {
  viewMode_ = kWorkListMode;
  document_->m_images.AddWorkImage(MakeFile("a.jpg"), 0, 0, 0);
  document_->m_images.FirstCurrent()->focused = 1;
  ShowView(600, 400);
  const QRgb fill = qRgb(88, 88, 88);
  // On the left the inner frame at column 1 stays visible beside the focus frame at 2 and 3. On
  // the right the focus frame takes 177 and 178, directly against the outer frame at 179.
  const struct {
    int x, y;
    QRgb colour;
  } pixels[] = {
      {1, 100, kInnerFrame}, {2, 100, kFocus},   {3, 100, kFocus},   {4, 100, fill},    // left
      {100, 2, kFocus},      {100, 4, fill},                                            // top
      {179, 100, kOuterFrame}, {178, 100, kFocus}, {177, 100, kFocus}, {176, 100, fill},  // right
      {100, 264, kOuterFrame}, {100, 263, kFocus}, {100, 261, fill},                    // bottom
  };
  for (const auto& pixel : pixels) EXPECT_EQ(Pixel(pixel.x, pixel.y), pixel.colour) << pixel.x << ", " << pixel.y;
}

// Turned and corrected images carry their marks in the work list only.
TEST_F(ThumbViewTest, EditMarksShowInTheWorkListOnly) {
  const QRgb correctedMark = qRgb(0x8A, 0x4E, 0x08), turnedMark = qRgb(0x1B, 0x3F, 0x6B);
  const QString path = MakeFile("a.jpg");
  document_->m_images.AddWorkImage(path, 1, 3, 3);
  document_->m_images.AddFolderImage(path);
  // The folder item gets the same edits as the work item, so that missing marks come from the mode
  // and not from an unedited item.
  document_->m_images.FolderList().Head()->appliedEdits = 3;
  viewMode_ = kWorkListMode;
  ShowView(600, 400);
  EXPECT_EQ(Pixel(5, 5), correctedMark);
  EXPECT_EQ(Pixel(25, 5), turnedMark);
  // From 3 to 1 the corrected bit goes and the turned one stays; the turned mark keeps its place
  // at x = 25 instead of moving into the gap.
  document_->m_images.WorkList().Head()->appliedEdits = 1;
  view_->RedrawAll();
  EXPECT_EQ(Pixel(5, 5), qRgb(88, 88, 88));
  EXPECT_EQ(Pixel(25, 5), turnedMark);
  viewMode_ = kFolderMode;
  view_->RedrawAll();
  EXPECT_EQ(Pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(Pixel(25, 5), qRgb(255, 255, 255));
}

TEST_F(ThumbViewTest, AnEmptyWorkListShowsTheHintAndNoCells) {
  viewMode_ = kWorkListMode;
  ShowView(600, 400);
  EXPECT_EQ(gridColumns_, 0);
  const QImage& buffer = *view_->BackBufferImage();
  EXPECT_TRUE(RectHasColour(buffer, QRect(0, 180, 600, 40), qRgb(255, 255, 255)));  // the text
  EXPECT_TRUE(RectHasColour(buffer, QRect(0, 180, 600, 40), qRgb(0x4C, 0xA6, 0x4C)));  // the icon
  EXPECT_FALSE(RectHasColour(buffer, buffer.rect(), qRgb(255, 0, 255)));  // its mask colour
  EXPECT_EQ(Pixel(0, 0), kWorkBackground);
  viewMode_ = kFolderMode;
  view_->RedrawAll();
  // The folder view is white itself, so only the icon's green can show that the hint is gone.
  EXPECT_FALSE(RectHasColour(*view_->BackBufferImage(), QRect(0, 0, 600, 400), qRgb(0x4C, 0xA6, 0x4C)));
}

// Turned thumbnails and caption pixels are kept from one redraw to the next. Whatever changes
// (the turn, the thumbnail's pixels or the thumbnail itself, selection, focus, name or size), the
// next redraw shows exactly what a view drawing everything for the first time shows.
TEST_F(ThumbViewTest, KeptTurnedThumbnailsAndCaptionsNeverShowAnOldLook) {
  viewMode_ = kWorkListMode;
  const QString wide = MakePicture("wide.jpg", 3000, 2000), tall = MakePicture("tall.jpg", 1200, 1800);
  CThumbItem* items[] = {AddLoaded(wide), AddLoaded(tall), AddLoaded(wide)};
  ShowView(600, 600);
  for (CThumbItem* item : items) {
    item->quarterTurns = 2;
    ASSERT_EQ(Render(*item), 0);
  }
  // Turned copies belong to the items and are dropped by Forget, while ShowView starts the view
  // over. The image is returned by value, so later redraws leave it as it was.
  const auto freshRedraw = [&] {
    for (CThumbItem* item : items) item->turnedThumb.Forget();
    ShowView(600, 600);
    return *view_->BackBufferImage();
  };
  // The steps add up, each made on top of those before. Painting over keeps the same thumbDC, so a
  // turned copy checked by that object's identity alone would be out of date there.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"turn", [&] { items[0]->quarterTurns = 1; }},
      {"thumbnail painted over", [&] { items[1]->thumbDC->FillRect({0, 0, 30, 30}, qRgb(9, 99, 199)); }},
      {"new thumbnail",
       [&] {
         items[2]->path = tall;
         items[2]->imageRect = imageAccess_.GetPhysicalSize(tall, items[2]->decoderCode, 0);
         ASSERT_EQ(Render(*items[2]), 0);
       }},
      {"selection", [&] { items[0]->selected = 1; }},
      {"focus", [&] { items[1]->focused = 1; }},
      {"name", [&] { items[2]->fileName = "renamed.jpg"; }},
      {"size", [&] { items[0]->sizeKiB += 1; }},
  };
  QImage shown = freshRedraw();  // the view keeps what it drew
  for (const auto& step : changes) {
    SCOPED_TRACE(step.what);
    step.change();
    view_->RedrawAll();
    const QImage redrawn = *view_->BackBufferImage();
    // The change must be visible, or the equality below would prove nothing.
    EXPECT_NE(redrawn, shown);
    // The fresh redraw is the next step's starting point as well, and refills what is kept, so the
    // next change again meets an older look.
    shown = freshRedraw();
    EXPECT_EQ(redrawn, shown);
  }
}

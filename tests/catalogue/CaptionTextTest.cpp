#include "catalogue/GridGeometry.h"
#include "tests/catalogue/ThumbViewFixture.h"

namespace {

constexpr int kLargeMode = 0;
constexpr int kCaptionMargin = 11;
// The name row of a large cell, below the box: from B + 78 to B + 100. Its top row neighbours
// the rule above it, so the comparison leaves it out.
constexpr int kNameTop = 78, kNameBottom = 100;
constexpr int kNameHeight = kNameBottom - kNameTop;

// The name as a single line in black on white, centred and cut with an ellipsis, with the
// given extra layout flags.
QImage NameRow(const QString& name, unsigned extraFlags) {
  const int width = GetCellSize(kLargeMode).cx - 2 * kCaptionMargin;
  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(width, kNameHeight));
  dc.FillRect({0, 0, width, kNameHeight}, qRgb(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(qRgb(0, 0, 0));
  QString text = name;
  RECT rect{0, 0, width, kNameHeight};
  dc.DrawTextW(text, rect, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | extraFlags);
  return dc.Surface()->copy(0, 1, width, kNameHeight - 1).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// A file name is shown as it is: its "&" is a character of the name, never a mnemonic marker
// that would vanish and underline the next letter.
TEST_F(ThumbViewTest, CaptionsShowFileNamesAsTheyAre) {
  const QString name = "semi;colon&amp.jpg";
  ASSERT_NE(NameRow(name, DT_NOPREFIX), NameRow(name, 0)) << "the name would read differently as a mnemonic";
  viewMode_ = kFolderMode;
  settings_.thumbnailSize = kLargeMode;
  document_->m_images.AddFolderImage(MakeFile(name));
  ShowView(600, 400);
  const int box = GetThumbBoxSize(kLargeMode);
  const QImage shown = view_->BackBufferImage()->copy(kCaptionMargin, box + kNameTop + 1,
                                                      GetCellSize(kLargeMode).cx - 2 * kCaptionMargin, kNameHeight - 1);
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), NameRow(name, DT_NOPREFIX));
}

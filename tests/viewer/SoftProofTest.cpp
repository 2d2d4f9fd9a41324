#include "platform/colour/ColourTransform.h"
#include "platform/spooler/OutputColour.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/PrinterProfile.h"
#include "tests/viewer/PreviewFixture.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>

namespace {

constexpr int kSoftProof = 10390;
constexpr int kGamutMarks = 10391;

// A green no ink reaches, and a skin tone well inside the printer's gamut.
const QColor kVividGreen(0, 255, 0);
const QColor kSkin(200, 150, 120);

// How the colour prints through the printer's profile, shown in sRGB: to the printer with the
// printing intent, back relative colorimetric.
QColor Proofed(const QColor& colour, const IccProfile& printer, RenderingIntent intent) {
  const uint8_t in[3] = {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue())};
  uint8_t printed[3], shown[3];
  ColourTransform::Between(IccProfile::Srgb(), PixelLayout::Rgb8, printer, PixelLayout::Rgb8, intent)->Apply(in, printed, 1);
  ColourTransform::Between(printer, PixelLayout::Rgb8, IccProfile::Srgb(), PixelLayout::Rgb8)->Apply(printed, shown, 1);
  return QColor(shown[0], shown[1], shown[2]);
}

class SoftProofTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    app_->m_strPrinterName = vprinter::kPx4400;
    profilePath_ = folder_ + "/photo-glossy.icc";
    ASSERT_TRUE(printer_profile::WritePhotoPrinterProfile(profilePath_));
  }
  void TearDown() override {
    OutputColourStore(vprinter::kPx4400).Save({});
    PreviewTest::TearDown();
  }

  // The preview menu bar's own action for the command.
  static QAction* MenuAction(CPreviewDlg& preview, int commandId) {
    for (QAction* action : preview.findChild<QMenuBar*>()->findChildren<QAction*>())
      if (action->data().toInt() == commandId) return action;
    return nullptr;
  }

  // Left half vivid green, right half skin, shown fitted in the preview.
  void LoadHalves() {
    QImage picture = fixtures::SolidPicture(200, 200, kVividGreen.rgb());
    QPainter(&picture).fillRect(100, 0, 100, 200, kSkin);
    LoadPaths({Tiff("halves.tif", picture)});
    Focus("halves.tif");
  }

  // The colours shown at the middle of each half.
  std::pair<QRgb, QRgb> Halves(CPreviewDlg& preview) {
    preview.repaint();
    const RECT view = View();
    const int middleX = (view.left + view.right) / 2, middleY = (view.top + view.bottom) / 2;
    const int quarter = std::min(view.Width(), view.Height()) / 4;
    return {At(preview, middleX - quarter, middleY), At(preview, middleX + quarter, middleY)};
  }

  QString profilePath_;
};

// With an output profile set for the printer's media, the proof shows the picture as that
// profile and intent print it, the gamut marks cover what the printer cannot reach, and
// turning the proof off shows the picture's own colours again.
TEST_F(SoftProofTest, TheProofShowsThePrintedColoursAndMarksWhatThePrinterCannotReach) {
  struct Case {
    double profileVersion;
    RenderingIntent intent;
  };
  for (const Case& c : {Case{2.1, RenderingIntent::Perceptual}, Case{4.3, RenderingIntent::Perceptual},
                        Case{4.3, RenderingIntent::RelativeColorimetric}}) {
    const RenderingIntent intent = c.intent;
    SCOPED_TRACE(testing::Message() << "profile version " << c.profileVersion << ", intent " << int(intent));
    ASSERT_TRUE(printer_profile::WritePhotoPrinterProfile(profilePath_, c.profileVersion));
    ASSERT_TRUE(OutputColourStore(vprinter::kPx4400).Save({{"11", {profilePath_, intent, true}}}));
    const IccProfile printer = *IccProfile::FromFile(profilePath_.toStdString());
    LoadHalves();
    WithPreview([&](CPreviewDlg& preview) {
      WaitRendered(preview);
      QAction* proof = MenuAction(preview, kSoftProof);
      QAction* marks = MenuAction(preview, kGamutMarks);
      ASSERT_NE(proof, nullptr);
      ASSERT_NE(marks, nullptr);
      auto [green, skin] = Halves(preview);
      EXPECT_TRUE(Near(green, kVividGreen, 2));
      EXPECT_TRUE(Near(skin, kSkin, 2));

      proof->trigger();
      EXPECT_TRUE(proof->isChecked());
      std::tie(green, skin) = Halves(preview);
      EXPECT_TRUE(Near(green, Proofed(kVividGreen, printer, intent), 3)) << std::hex << green;
      EXPECT_TRUE(Near(skin, Proofed(kSkin, printer, intent), 3)) << std::hex << skin;
      EXPECT_FALSE(Near(green, kVividGreen, 20)) << "the printer's green is duller";

      QTest::keyClick(&preview, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_TRUE(marks->isChecked());
      std::tie(green, skin) = Halves(preview);
      EXPECT_EQ(green, qRgb(kOutOfGamutMark[0], kOutOfGamutMark[1], kOutOfGamutMark[2]));
      EXPECT_TRUE(Near(skin, Proofed(kSkin, printer, intent), 3)) << std::hex << skin;

      QTest::keyClick(&preview, Qt::Key_Y, Qt::ControlModifier);
      EXPECT_FALSE(proof->isChecked());
      EXPECT_FALSE(marks->isChecked()) << "the marks go with the proof";
      std::tie(green, skin) = Halves(preview);
      EXPECT_TRUE(Near(green, kVividGreen, 2));
      EXPECT_TRUE(Near(skin, kSkin, 2));
    });
  }
}

// Without an output profile for the printer's media there is nothing to simulate.
TEST_F(SoftProofTest, WithoutAnOutputProfileTheProofIsNotOffered) {
  LoadHalves();
  WithPreview([&](CPreviewDlg& preview) {
    WaitRendered(preview);
    QAction* proof = MenuAction(preview, kSoftProof);
    ASSERT_NE(proof, nullptr);
    EXPECT_FALSE(proof->isEnabled());
    QTest::keyClick(&preview, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(proof->isChecked());
    const auto [green, skin] = Halves(preview);
    EXPECT_TRUE(Near(green, kVividGreen, 2));
  });
}

}  // namespace

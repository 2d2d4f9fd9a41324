// Printing as a user does it: pictures in the work list, Ctrl+P in the main window, the print
// dialog driven to Print, and the virtual printer's PDFs looked at.
#include "catalogue/ThumbView.h"
#include "printing/PrintConfigDlg.h"
#include "printing/PrinterDriver.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/WindowDriver.h"
#include "tests/printing/VirtualPrinter.h"

#include <QAbstractButton>
#include <QSet>

#include <algorithm>

namespace {

using vprinter::kPx4400;

// The program's own application object with its main window: the print dialog's job prints
// from the main window of the application it belongs to.
class PrintFromMainWindowTest : public ::testing::Test {
 protected:
  // The application object is global and outlives each test, so its paths, printer and settings
  // are put in place before the main window is created.
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    SetMessageBoxPresenter(&presenter_);
    folder_ = testenv::MakeTempDir("print-main-window");
    theApp.m_strIniPath = folder_ + "/Vardeno.ini";
    theApp.m_strWorkDir = folder_;
    theApp.m_strPrinterName = kPx4400;
    ResetSettings(&theApp.m_settings);
    ASSERT_TRUE(theApp.CreateMainWindow());
    frame_ = theApp.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  }
  // The application exits while the presenter and resources are still installed. The presenter is
  // a member of this fixture, so the global pointer to it is cleared before the fixture is
  // destroyed.
  void TearDown() override {
    theApp.ExitInstance();
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  // Pictures in the work list, shown and selected.
  void SelectInWorkList(const QList<QSize>& sizes) {
    CThumbList& images = theApp.Document()->m_images;
    for (int i = 0; i < sizes.size(); ++i) {
      const QString path = folder_ + QStringLiteral("/picture-%1.jpg").arg(i);
      ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(sizes[i].width(), sizes[i].height())));
      images.AddWorkImage(path, 0, 0, 0);
    }
    // Loading continues after this call returns, so the items are selected only once it has
    // finished, within 20 seconds at most.
    frame_->EnterWorkListMode(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame_->IsLoading(); }, 20000));
    for (CThumbItem* item : images.CurrentChain().Visible()) item->selected = true;
    // The flags were set on the items directly, not through the view, so the command states are
    // refreshed by hand.
    frame_->UpdateCommandStates(false);
  }

  RecordingPresenter presenter_;
  QString folder_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(PrintFromMainWindowTest, CtrlPPrintsEachSelectedPictureAsAJobOfItsOwn) {
  SelectInWorkList({QSize(600, 400), QSize(400, 600)});
  // The queue's output may already hold PDFs. This list is subtracted later, leaving those the
  // test printed.
  const QStringList before = vprinter::OutputFiles(kPx4400);

  CPrintConfigDlg& dialog = theApp.m_printConfigDlg;
  const auto click = [&](int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog.Control(id));
    ASSERT_NE(button, nullptr) << id;
    // Radio buttons answer clicks on their indicator and caption, which may not reach the widget's
    // centre, hence 8 pixels from the left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  };
  QString printer;
  bool closedByPrint = false;
  // The steps are handed over before the shortcut is sent, because the key press returns only
  // after the modal dialog has closed.
  ModalDialogDriver user("PrintConfigDialog", {[&](QDialog& window) {
                           printer = dialog.m_driver->PrinterName();
                           click(pcd::kFitRadio);
                           click(pcd::kPrintButton);
                           closedByPrint = !window.isVisible();
                           // If Print left the dialog open, Escape ends it, so the test fails on
                           // its expectation instead of hanging.
                           if (!closedByPrint) QTest::keyClick(&window, Qt::Key_Escape);
                         }});
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_->ThumbView(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(user.windowsSeen, 1);
  EXPECT_TRUE(closedByPrint);
  EXPECT_EQ(printer, kPx4400);
  EXPECT_TRUE(presenter_.texts.isEmpty()) << "no message";
  ASSERT_TRUE(vprinter::WaitUntilIdle(kPx4400));

  QStringList printed = vprinter::OutputFiles(kPx4400);
  printed.erase(std::remove_if(printed.begin(), printed.end(), [&](const QString& f) { return before.contains(f); }),
                printed.end());
  ASSERT_EQ(printed.size(), 2);
  for (const QString& pdf : printed) {
    // Sizes are in points: 210 mm / 25.4 * 72 = 595.3 and 297 mm / 25.4 * 72 = 841.9.
    const QSizeF paper = vprinter::PdfPageSize(pdf);
    EXPECT_NEAR(paper.width(), 595.3, 1) << pdf.toStdString();  // A4, the queue's paper
    EXPECT_NEAR(paper.height(), 841.9, 1) << pdf.toStdString();
    const QImage page = vprinter::RenderPdf(pdf, 24);
    const QImage picture = vprinter::PrintedPart(page);
    ASSERT_FALSE(picture.isNull()) << pdf.toStdString();
    // Fitted: in the picture's proportions, reaching across most of the page one way.
    const double longSide = std::max(picture.width(), picture.height());
    // Long over short side ignores any turn by the layout: 600 x 400 and 400 x 600 both give 1.5.
    const double shortSide = std::min(picture.width(), picture.height());
    EXPECT_NEAR(longSide / shortSide, 1.5, 0.08) << pdf.toStdString();
    EXPECT_TRUE(picture.width() > 0.9 * page.width() || picture.height() > 0.9 * page.height()) << pdf.toStdString();
    const std::array<int, 4> quadrants = fixtures::QuadrantsOf(picture);
    // Comparing as sets ignores the quadrants' order, so a turned picture passes, while a missing
    // or repeated quadrant leaves fewer than four values.
    EXPECT_EQ(QSet<int>(quadrants.begin(), quadrants.end()), QSet<int>({0, 1, 2, 3})) << pdf.toStdString();
  }
}

}  // namespace

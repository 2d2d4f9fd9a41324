/*
 * Drives the preview as a user would, with keys, clicks, menu commands and the context menu, and
 * checks that the image, its texts and the command states follow. WithPreview runs each body
 * inside the preview's modal loop, so checks on what closing leaves behind stand after that call.
 * Windows that open on top of it, or that the main window opens itself, are handled by a driver
 * that must exist before the key or click that opens them. Command states are compared between the
 * preview, its menu actions and its toolbar, which have to agree.
 */
#include "tests/viewer/PreviewFixture.h"

#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "tests/support/WindowDriver.h"

#include <QMenu>
#include <QScreen>
#include <QStatusBar>

namespace {

TEST_F(PreviewTest, StepsThroughThreeImagesWithTheEndsOffAndTheTextsFollowing) {
  LoadWorkList({"a.jpg", "b.jpg", "c.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    preview.CommandAction(10009)->trigger();  // Go > First
    // The names at both ends are read from the preview, so the test does not rely on the order in
    // which the list sorts the files.
    const QString first = preview.Current()->fileName;
    EXPECT_EQ(preview.windowTitle(), first);
    EXPECT_FALSE(preview.IsCommandEnabled(10008));
    EXPECT_FALSE(preview.IsCommandEnabled(10009));
    EXPECT_FALSE(preview.CommandAction(10008)->isEnabled());
    EXPECT_FALSE(preview.CommandAction(10009)->isEnabled());
    EXPECT_FALSE(preview.ZoomBar()->IsCommandEnabled(10008));
    EXPECT_TRUE(preview.IsCommandEnabled(10007));
    EXPECT_TRUE(preview.CommandAction(10007)->isEnabled());
    QTest::mouseClick(preview.ZoomBar()->ButtonFor(10008), Qt::LeftButton);  // nothing before the first
    EXPECT_EQ(preview.Current()->fileName, first);
    EXPECT_EQ(preview.windowTitle(), first);
    QTest::keyClick(&preview, Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(preview.Current()->fileName, first);
    EXPECT_EQ(preview.windowTitle(), preview.Current()->fileName);
    preview.CommandAction(10010)->trigger();  // Go > Last
    EXPECT_FALSE(preview.IsCommandEnabled(10007));
    EXPECT_FALSE(preview.IsCommandEnabled(10010));
    EXPECT_FALSE(preview.CommandAction(10007)->isEnabled());
    EXPECT_FALSE(preview.CommandAction(10010)->isEnabled());
    const QString last = preview.Current()->fileName;
    EXPECT_EQ(preview.windowTitle(), last);
    QTest::mouseClick(preview.ZoomBar()->ButtonFor(10007), Qt::LeftButton);  // nothing after the last
    EXPECT_EQ(preview.Current()->fileName, last);
    EXPECT_EQ(preview.windowTitle(), last);
    EXPECT_EQ(preview.PaneText(104), LoadResString(5168));
    QTest::keyClick(&preview, Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(preview.Current()->fileName, last);
  });
}

TEST_F(PreviewTest, FourTurnsComeBackUprightWithTheTurnKeptAndRevertClearsIt) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    // Opening the preview may already have refreshed thumbnails, so the turns are counted from
    // here.
    const int refreshes = host_->thumbnailRefreshes;
    for (int turn = 1; turn <= 4; ++turn) {
      QTest::keyClick(&preview, Qt::Key_R, Qt::ControlModifier);
      // The turn wraps at four: turns 1 to 3 show strings 5169 to 5171, and the fourth is 0 again
      // with string 5168.
      EXPECT_EQ(preview.Current()->quarterTurns, turn % 4);
      EXPECT_EQ(preview.PaneText(104), LoadResString(5168 + turn % 4));
    }
    // Four turns leave the picture upright, yet the edit flags stay set, which is why Revert is
    // still enabled below.
    EXPECT_EQ(preview.Current()->appliedEdits, kEditTurned);
    EXPECT_EQ(preview.Current()->pendingEdits, kEditTurned);
    EXPECT_EQ(host_->thumbnailRefreshes, refreshes + 4);  // the grid's cell follows each turn
    EXPECT_TRUE(preview.IsCommandEnabled(10006));
    QTest::keyClick(&preview, Qt::Key_L, Qt::ControlModifier);
    // One turn back from 0 wraps to 3, not to -1.
    EXPECT_EQ(preview.Current()->quarterTurns, 3);
    EXPECT_EQ(preview.PaneText(104), LoadResString(5171));
    preview.CommandAction(10006)->trigger();  // Image > Revert
    EXPECT_EQ(preview.Current()->quarterTurns, 0);
    EXPECT_EQ(preview.Current()->appliedEdits, 0);
    EXPECT_EQ(preview.Current()->pendingEdits, 0);
    EXPECT_EQ(preview.PaneText(104), LoadResString(5168));
    EXPECT_FALSE(preview.IsCommandEnabled(10006));
    EXPECT_FALSE(preview.CommandAction(10006)->isEnabled());
  });
}

TEST_F(PreviewTest, KeysReachPrintInformationAndHelpOnceAndArrowsDoNothing) {
  LoadWorkList({"a.jpg", "b.jpg"});
  Focus("a.jpg");
  int printed = 0, informed = 0;
  // The printer is set before any preview exists, so it compares with `preview_`, which
  // WithPreview fills before the window opens.
  frame_->SetSingleImagePrinter([&](CThumbItem& item, QWidget* parent) {
    ++printed;
    EXPECT_EQ(&item, preview_->Current());
    EXPECT_EQ(parent, preview_);
  });
  WithPreview([&](CPreviewDlg& preview) {
    preview.activateWindow();
    QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
    // The information dialog opens over the preview; it is closed once it shows.
    {
      // The driver comes before the key because the dialog holds up the key's handler until it is
      // closed. The inner block ends the driver before the next keys are sent.
      ModalDialogDriver information("ImageInfoDialog", {[&](QDialog& dialog) {
                                      ++informed;
                                      EXPECT_EQ(dialog.parentWidget(), &preview);
                                      dialog.close();
                                    }});
      QTest::keyClick(&preview, Qt::Key_I, Qt::ControlModifier);
    }
    QTest::keyClick(&preview, Qt::Key_F1);
    // A count of exactly one also shows that the main window, which stands behind with commands of
    // its own, did not answer the same key.
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(informed, 1);
    EXPECT_EQ(host_->helpCommands, 1);
    EXPECT_EQ(frame_->PaneText(103), FormatResText(LoadResString(5063), {app_->m_strPrinterName}));

    // At 100 % the picture fits the view: the arrows have nothing to pan.
    QTest::keyClick(&preview, Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(app_->m_bZoomToFit, 0);
    CThumbItem* shown = preview.Current();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) QTest::keyClick(&preview, key);
    EXPECT_EQ(preview.Current(), shown);
    EXPECT_EQ(preview.Pan(), POINT{});
    // Even inside the zoom combo the arrows leave the zoom alone.
    const int zoom = app_->m_nZoomPercent;
    // A combo box would normally step to its next entry on this key and so change the zoom.
    QTest::keyClick(preview.ZoomBar()->Combo(), Qt::Key_Down);
    EXPECT_EQ(app_->m_nZoomPercent, zoom);
    // Return, which often accepts a dialog, must leave the preview open; Escape closes it, and
    // WithPreview then finds nothing left to reject.
    QTest::keyClick(&preview, Qt::Key_Return);
    EXPECT_TRUE(preview.isVisible());
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
  });
  EXPECT_EQ(printed, 1);
}

// A machine without a printer of the maker.
class NoPrinter : public OnePrinter {
 public:
  bool AnySupportedPrinter() override { return false; }
  bool IsSupportedPrinter(const QString&) override { return false; }
};

TEST_F(PreviewTest, PrintFollowsWhetherAPrinterOfTheMakerIsThere) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) { EXPECT_TRUE(preview.IsCommandEnabled(10002)); });
  NoPrinter none;
  app_->SetPrinterServices(&none);
  // The states are worked out again after the exchange, before the second preview opens.
  frame_->UpdateCommandStates(true);
  WithPreview([&](CPreviewDlg& preview) {
    EXPECT_FALSE(preview.IsCommandEnabled(10002));
    EXPECT_FALSE(preview.ZoomBar()->IsCommandEnabled(10002));
    EXPECT_TRUE(preview.IsCommandEnabled(10014));
  });
  // `none` is a local object, so the application must be given the fixture's printers back before
  // it goes out of scope.
  app_->SetPrinterServices(&printers_);
}

TEST_F(PreviewTest, RightButtonOpensTheContextMenuOfTheCommands) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    QStringList seen;
    // The driver is set up before the click, since the menu may run its own loop until it is
    // closed. It notes the command number each entry carries, leaves out separators and closes the
    // menu without choosing anything.
    WindowDriver menu([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, {[&](QWidget& popup) {
                        for (QAction* action : popup.actions()) {
                          if (!action->isSeparator()) seen << QString::number(action->data().toInt());
                        }
                        popup.close();
                      }});
    const RECT view = View();
    QTest::mouseClick(&preview, Qt::RightButton, {}, QPoint((view.left + view.right) / 2, (view.top + view.bottom) / 2));
    EXPECT_EQ(menu.windowsSeen, 1);
    EXPECT_TRUE(seen.contains("10004"));
    EXPECT_TRUE(seen.contains("10012"));
  });
}

TEST_F(PreviewTest, TooltipsFollowTheToolbarPositions) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    CZoomToolBar* bar = preview.ZoomBar();
    // Positions are places on the bar, not a running count of these buttons: the second row sits
    // at 2, and position 1 has no tooltip, as the last check shows.
    const struct {
      int commandId;
      int position;
      int text;
    } buttons[] = {{10002, 0, 5113}, {10003, 2, 5114}, {10004, 3, 5115}, {10008, 5, 5117},
                   {10007, 6, 5118}, {10039, 8, 5116}, {57667, 12, 5120}};
    for (const auto& b : buttons) {
      QToolButton* button = bar->ButtonFor(b.commandId);
      ASSERT_NE(button, nullptr) << b.commandId;
      EXPECT_EQ(bar->HitTest(button->geometry().center()), b.position);
      EXPECT_EQ(button->toolTip(), LoadResString(b.text));
    }
    // The combo sits in a widget of its own on the bar. HitTest takes bar coordinates, so the
    // centre comes from that widget; the combo's own geometry is relative to it.
    const QPoint combo = bar->Combo()->parentWidget()->geometry().center();
    EXPECT_EQ(bar->HitTest(combo), CZoomToolBar::kComboPosition);
    EXPECT_EQ(bar->Combo()->toolTip(), LoadResString(5119));
    EXPECT_EQ(CZoomToolBar::TooltipStringOf(1), 0);
  });
}

TEST_F(PreviewTest, PlacementIsKeptMaximisedAndCentredOnAnotherScreenSize) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    preview.showMaximized();
    QTest::qWait(20);
  });
  // The state is read after WithPreview has returned, as the settings have to hold it once the
  // preview is closed. The next preview must then open maximised from them.
  EXPECT_EQ(app_->m_settings.preview.state, kWindowStateMaximised);
  WithPreview([&](CPreviewDlg& preview) { EXPECT_TRUE(preview.isMaximized()); });

  // The stored screen size of 123 × 456 does not match the real one, so the stored rectangle must
  // give way to a centred window. The check is on the horizontal centre, with 2 pixels allowed for
  // halving and the frame.
  app_->m_settings.preview = {{10, 10, 610, 460}, kWindowStateNormal, 123, 456};  // another screen size
  WithPreview([&](CPreviewDlg& preview) {
    const QRect screen = preview.screen()->availableGeometry();
    EXPECT_FALSE(preview.isMaximized());
    EXPECT_LE(std::abs(preview.frameGeometry().center().x() - screen.center().x()), 2);
  });
}

TEST_F(PreviewTest, EnterAndDoubleClickOpenItInTheWorkListAndTheMainStatesFollow) {
  LoadWorkList({"a.jpg", "b.jpg"});
  Focus("a.jpg");
  int opened = 0;
  const ModalDialogDriver::Action turnAndClose = [&](QDialog& preview) {
    ++opened;
    // A turn the main window's commands must see.
    QTest::mouseClick(static_cast<CPreviewDlg&>(preview).ZoomBar()->ButtonFor(10004), Qt::LeftButton);
    preview.reject();
  };
  // Two previews are expected; a third would be turned down and counted.
  ModalDialogDriver previews("PreviewWindow", {turnAndClose, turnAndClose});
  Images().SelectAll(0);
  Focus("a.jpg");
  Item("a.jpg")->selected = 1;
  frame_->UpdateCommandStates(false);
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kRevert));
  // The key's handler returns after the driver has turned the image and closed the preview, so the
  // results can be checked at once.
  QTest::keyClick(frame_->ThumbView(), Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kRevert));  // the turn made in the preview
  EXPECT_TRUE(frame_->CommandAction(cmd::kRevert)->isEnabled());
  EXPECT_EQ(Item("a.jpg")->quarterTurns, 1);

  // The cell's rectangle serves directly as a viewport position because the grid is not scrolled.
  const RECT cell = Item("b.jpg")->cellRect;
  QTest::mouseDClick(frame_->ThumbView()->viewport(), Qt::LeftButton, {},
                     QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  EXPECT_EQ(opened, 2);

  frame_->EnterFolderMode();
  // In folder mode neither the key nor a direct call may open a preview.
  QTest::keyClick(frame_->ThumbView(), Qt::Key_Return);
  frame_->OpenPreview();
  QTest::qWait(20);
  EXPECT_EQ(opened, 2);
  // The driver counts a third window even while turning it down, which `opened` alone would not
  // show.
  EXPECT_EQ(previews.windowsSeen, 2);
}

}  // namespace

/*
 * Checks where the lower pane places its buttons, what a click asks of the host, when buttons go
 * grey and what is painted behind them. The pane talks to a recording host, so a click ends as an
 * entry in the host's lists, and the tests set the host's flags to choose its answers. The
 * resource library must be current before a pane is made, because the bar's form comes from it.
 * The last test needs no pane and walks through the languages instead.
 */
#include "viewer/LowerPaneFrame.h"

#include "app/AppSettings.h"
#include "app/MessageBox.h"
#include "app/ResString.h"
#include "mainwnd/controls/BitmapSwitch.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/RecordingPresenter.h"
#include "viewer/PictureTakerBar.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Stands in for the main window. The three flags are answers a test sets beforehand; the counter
// and the two lists record what the pane asked for, in order.
class FakeFrame : public LowerPaneHost {
 public:
  bool InWorkListMode() const override { return workList; }
  bool CurrentListEmpty() const override { return listEmpty; }
  void RunCommand(int commandId) override { commands.push_back(commandId); }
  bool AddSelectionToWorkList() override {
    ++addRequests;
    return addsAny;
  }
  // Records the call without setting `workList`, so the mode the pane sees changes only when a
  // test changes it.
  void EnterWorkListMode(bool full) override { workListEntries.push_back(full); }
  LauncherContext LauncherState() override { return {nullptr, &settings, &workDir}; }

  bool workList = false;
  bool listEmpty = false;
  bool addsAny = false;
  int addRequests = 0;
  std::vector<int> commands;
  std::vector<bool> workListEntries;
  AppSettings settings;
  QString workDir;
};

class LowerPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&messages_);
  }
  // Both settings are global, and `messages_` dies with the test object, so the pointer to it must
  // be withdrawn here.
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  // A lower pane of `size` in a window of its own, as the splitter row holds it.
  void Make(QSize size) {
    // A second call replaces the window, and the earlier pane goes with it as its child. Pointers
    // from `Button` or `pane_` taken before the call are then dead.
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    pane_ = new CFrame(frame_, window_.get());
    ASSERT_TRUE(pane_->Create());
    pane_->setGeometry(QRect(QPoint(0, 0), size));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  CBitmapSwitch* Button(int id) const { return pane_->PictureBar()->Button(id); }

  // Gives the pane a style that outlives it.
  void UseStyle(QStyle* style) {
    // QWidget::setStyle takes no ownership, so the fixture has to hold the style for as long as
    // the pane uses it.
    style_.reset(style);
    ASSERT_NE(style, nullptr);
    pane_->setStyle(style);
  }

  // The order of the members matters: they are destroyed from the last to the first, so the window
  // and its pane go before the style and the host they refer to.
  FakeFrame frame_;
  RecordingPresenter messages_;
  std::unique_ptr<QStyle> style_;
  std::unique_ptr<QWidget> window_;
  CFrame* pane_ = nullptr;
};

TEST_F(LowerPaneTest, ButtonsSitAtTheBarsLayoutPlaces) {
  struct Case {
    QSize pane;
    int y;
  };
  // y = H / 2 - H / 3: the folder-mode bar of 57 pixels puts them at 9.
  const Case cases[] = {{{700, 57}, 9}, {{900, 90}, 15}, {{620, 40}, 7}};
  // The first three buttons are 104 pixels apart from x = 7; the last keeps 7 pixels free at the
  // right, 700 - 107 + 100 = 693 in a pane of 700. Both divisions for y are whole-number ones: a
  // height of 40 gives 20 - 13 = 7.
  for (const Case& c : cases) {
    Make(c.pane);
    EXPECT_EQ(Button(2400)->geometry(), QRect(7, c.y, 100, 30)) << c.pane.height();
    EXPECT_EQ(Button(2401)->geometry(), QRect(111, c.y, 100, 30));
    EXPECT_EQ(Button(2402)->geometry(), QRect(215, c.y, 100, 30));
    EXPECT_EQ(Button(2403)->geometry(), QRect(c.pane.width() - 107, c.y, 100, 30));
    EXPECT_EQ(pane_->Rebar()->size(), c.pane);
  }
  pane_->resize(1000, 57);
  EXPECT_EQ(Button(2403)->geometry(), QRect(893, 9, 100, 30)) << "a resize places them again";
}

TEST_F(LowerPaneTest, ButtonsRunTheMainFramesCommands) {
  Make({700, 57});
  QTest::mouseClick(Button(2400), Qt::LeftButton);
  QTest::mouseClick(Button(2401), Qt::LeftButton);
  EXPECT_EQ(frame_.commands, (std::vector<int>{10019, 10020}));
  EXPECT_TRUE(frame_.workListEntries.empty());

  // This button switches to the work list without asking the host to add the selection first.
  QTest::mouseClick(Button(2403), Qt::LeftButton);
  EXPECT_EQ(frame_.workListEntries, std::vector<bool>{true});
  EXPECT_EQ(frame_.addRequests, 0);
  EXPECT_TRUE(messages_.texts.isEmpty());
}

TEST_F(LowerPaneTest, AddingNothingReportsMessage19AndStaysInFolderMode) {
  Make({700, 57});
  QTest::mouseClick(Button(2402), Qt::LeftButton);
  EXPECT_EQ(frame_.addRequests, 1);
  EXPECT_TRUE(frame_.workListEntries.empty());
  ASSERT_EQ(messages_.texts.size(), 1);
  EXPECT_EQ(messages_.texts[0], LoadResString(5189));

  // Once the host reports that something was added, the same button goes on to the work list, and
  // the message count stays at one.
  frame_.addsAny = true;
  QTest::mouseClick(Button(2402), Qt::LeftButton);
  EXPECT_EQ(frame_.addRequests, 2);
  EXPECT_EQ(frame_.workListEntries, std::vector<bool>{true});
  EXPECT_EQ(messages_.texts.size(), 1);
}

TEST_F(LowerPaneTest, SelectionButtonsGoGreyWithAnEmptyListOrInWorkListMode) {
  struct Case {
    bool workList;
    bool listEmpty;
    bool enabled;
  };
  const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    // The pane must be made in folder mode: made in work list mode its bar starts disabled, and
    // every button in it would then report itself disabled, whatever the rule says. A new pane for
    // each case also drops the grey state left by the one before.
    frame_.workList = false;
    Make({700, 57});
    frame_.workList = c.workList;
    frame_.listEmpty = c.listEmpty;
    pane_->UpdateBarButtons();
    EXPECT_EQ(Button(2400)->isEnabled(), c.enabled) << c.workList << c.listEmpty;
    EXPECT_EQ(Button(2401)->isEnabled(), c.enabled);
    EXPECT_TRUE(Button(2402)->isEnabled());
    EXPECT_TRUE(Button(2403)->isEnabled());
  }
  // The rule never enables: that is the main frame's business.
  frame_.workList = false;
  frame_.listEmpty = false;
  // The pane is still the one of the last case, with its buttons grey; folder mode with a filled
  // list leaves them so.
  pane_->UpdateBarButtons();
  EXPECT_FALSE(Button(2400)->isEnabled());
}

TEST_F(LowerPaneTest, WorkListModeStartsWithTheBarHiddenAndDisabled) {
  frame_.workList = true;
  Make({700, 57});
  EXPECT_FALSE(pane_->PictureBar()->isVisible());
  EXPECT_FALSE(pane_->PictureBar()->isEnabled());
  EXPECT_EQ(Button(2400)->geometry(), QRect(7, 9, 100, 30)) << "the form's places, not laid out again";
  pane_->resize(900, 90);
  // A fresh layout for 900 × 90 would put this button at x = 793, y = 15; the unchanged place
  // shows that the resize was not followed.
  EXPECT_EQ(Button(2403)->geometry(), QRect(453, 9, 100, 30));
}

TEST_F(LowerPaneTest, BackgroundIsButtonFaceWithoutADesktopTheme) {
  Make({700, 57});
  UseStyle(QStyleFactory::create("Fusion"));
  QPalette palette = pane_->palette();
  // A colour no default palette would give, so a match can come only from the pane's own button
  // colour.
  palette.setColor(QPalette::Button, QColor(12, 200, 34));
  pane_->setPalette(palette);
  const QImage shown = pane_->grab().toImage();
  // Between the third and the last button, and above and below them.
  for (QPoint where : {QPoint(400, 30), QPoint(3, 2), QPoint(650, 50)})
    EXPECT_EQ(shown.pixel(where), qRgb(12, 200, 34)) << where.x() << "," << where.y();
}

// A desktop theme whose toolbars are a known colour.
class ToolbarTheme : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style it wraps.
  ToolbarTheme() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ToolBar)
      painter->fillRect(option->rect, QColor(90, 30, 160));
    else
      QProxyStyle::drawControl(element, option, painter, widget);
  }
};

TEST_F(LowerPaneTest, BackgroundIsTheThemesToolbarWhenAThemeIsActive) {
  Make({700, 57});
  UseStyle(new ToolbarTheme);
  const QImage shown = pane_->grab().toImage();
  // The last point is the bottom right pixel of the 700 × 57 pane, so the theme's fill has to
  // reach the very corner.
  for (QPoint where : {QPoint(400, 30), QPoint(3, 2), QPoint(699, 56)})
    EXPECT_EQ(shown.pixel(where), qRgb(90, 30, 160)) << where.x() << "," << where.y();
}

TEST_F(LowerPaneTest, NoButtonFaceBrushPaintsNothing) {
  Make({700, 57});
  window_->setAutoFillBackground(true);
  QPalette under = window_->palette();
  under.setColor(QPalette::Window, QColor(200, 10, 10));
  window_->setPalette(under);
  UseStyle(QStyleFactory::create("Fusion"));
  QPalette palette = pane_->palette();
  palette.setBrush(QPalette::Button, QBrush(Qt::NoBrush));
  pane_->setPalette(palette);
  // The window is grabbed rather than the pane, so that its red lies beneath and shows wherever
  // the pane leaves its pixels alone.
  const QImage shown = window_->grab().toImage();
  EXPECT_EQ(shown.pixel(400, 30), qRgb(200, 10, 10));
}

TEST(LowerPaneLanguages, EveryLanguageHasTheBarForm) {
  for (const char* code : {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"}) {
    SetCurrentResources(ResourceLibrary::Load(code));
    ASSERT_NE(CurrentResources(), nullptr) << code;
    DOvarAdodoVidAze bar;
    ASSERT_TRUE(bar.Create()) << code;
    for (int id : DOvarAdodoVidAze::kButtons) EXPECT_FALSE(bar.Button(id)->toolTip().isEmpty()) << code << " " << id;
  }
  SetCurrentResources(nullptr);
  // With no current library there is no form to build from, and Create answers false.
  DOvarAdodoVidAze withoutLibrary;
  EXPECT_FALSE(withoutLibrary.Create());
}

}  // namespace

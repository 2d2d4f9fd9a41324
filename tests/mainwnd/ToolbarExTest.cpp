/*
 * Tests the toolbar first on its own in a plain window and then inside the main frame. The
 * stand-alone tests load a resource library, build the bar from it and judge the buttons by the
 * pixels they paint, by the popups they leave shut and by their tooltips. The main-frame tests
 * click real buttons and compare the result with the frame's command states, its menu items and
 * the image list. Size changes and mode changes start a loading run that greys every command, so
 * these tests wait for loading to finish before they look at a button again.
 */
#include "mainwnd/ToolbarEx.h"

#include "catalogue/GridGeometry.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/mainwnd/ActiveWindow.h"
#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/support/WindowDriver.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace {

// Fill colours of the three strips' pictures.
const QRgb kNormalFill = qRgb(0x5B, 0x9B, 0xD5);
const QRgb kHotFill = qRgb(0xF0, 0xA0, 0x30);
const QRgb kDisabledFill = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kMagenta = qRgb(255, 0, 255);

// Matches are exact, alpha included, and the fill constants made with qRgb are opaque. A pixel
// blended at an edge therefore does not count, which is why callers test for zero or more than
// zero and not for an exact number.
int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

// The bar on its own, in a plain window.
class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resources come first because Build is given the current library by reference. A failed
    // ASSERT in SetUp keeps the test body from running on a half-built bar.
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    // The window is the parent and deletes the bar, so toolbar_ is a plain pointer that owns
    // nothing.
    toolbar_ = new CToolbarEx(&window_);
    ASSERT_TRUE(toolbar_->Build(*CurrentResources()));
    window_.addToolBar(toolbar_);
    window_.setCentralWidget(new QWidget);
    window_.resize(700, 300);
    ASSERT_TRUE(ShowActive(window_));
  }
  void TearDown() override { SetCurrentResources(nullptr); }

  // Paints the button afresh in the state it has at this moment, so it must be called again after
  // each change of state.
  QImage Shown(int command) const { return toolbar_->ButtonFor(command)->grab().toImage(); }

  QMainWindow window_;
  CToolbarEx* toolbar_ = nullptr;
};

// Whether some aligned 2 x 2 block of the picture holds more than one colour: a detail finer
// than a logical pixel, which a 1x picture blown up to twice its size never has.
bool HasDetailFinerThanALogicalPixel(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  // Steps from block to block. The bounds leave out an odd last row or column, and a 48 x 48
  // picture gives 24 x 24 blocks.
  for (int y = 0; y + 1 < argb.height(); y += 2) {
    for (int x = 0; x + 1 < argb.width(); x += 2) {
      const QRgb corner = argb.pixel(x, y);
      if (argb.pixel(x + 1, y) != corner || argb.pixel(x, y + 1) != corner || argb.pixel(x + 1, y + 1) != corner) return true;
    }
  }
  return false;
}

// On a screen of twice the density a button draws the picture painted at 2x: twice the pixels
// per side for the same logical size, with details of one device pixel. At 1x it draws the
// strip's own picture.
TEST_F(ToolbarTest, AtTwiceTheDensityTheButtonPicturesHaveTwiceThePixelsPerSide) {
  // The strip holds the pictures side by side in the order of ButtonCommands, so the index of a
  // command is also the index of its picture: the third button, index 2, is compared with the
  // piece starting at x = 48.
  const QImage strip = LoadMaskedBitmap(*CurrentResources(), CToolbarEx::kNormalStrip).toImage();
  const QList<int> commands = CToolbarEx::ButtonCommands();
  for (int image = 0; image < commands.size(); ++image) {
    const QToolButton* button = toolbar_->ButtonFor(commands[image]);
    ASSERT_EQ(button->iconSize(), QSize(CToolbarEx::kImageSize, CToolbarEx::kImageSize));
    // The ratio is passed explicitly, so both pictures can be asked for whatever the density of
    // the screen the test runs on.
    const QPixmap single = button->icon().pixmap(button->iconSize(), 1.0);
    const QPixmap twice = button->icon().pixmap(button->iconSize(), 2.0);
    EXPECT_EQ(single.toImage(), strip.copy(image * CToolbarEx::kImageSize, 0, 24, 24)) << commands[image];
    EXPECT_EQ(twice.size(), QSize(48, 48)) << commands[image];
    // 48 pixels that measure 24 logical units mean that the pixmap carries a ratio of 2. Without
    // it the picture would be laid out at double size.
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(24, 24)) << commands[image];
    EXPECT_TRUE(HasDetailFinerThanALogicalPixel(twice.toImage())) << commands[image];
  }
}

TEST_F(ToolbarTest, ButtonShowsNormalHotAndDisabledPictures) {
  const int select = cmd::kSelectAll;
  QImage shown = Shown(select);
  EXPECT_GT(CountColour(shown, kNormalFill), 0);
  EXPECT_EQ(CountColour(shown, kMagenta), 0) << "magenta is the strips' transparent colour";

  QToolButton* button = toolbar_->ButtonFor(select);
  QTest::mouseMove(button, button->rect().center());
  // Qt sets WA_UnderMouse while it delivers an Enter event, so sending one gives the button its
  // hover state even if the simulated move produced none.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(button, &enter);
  ASSERT_TRUE(button->underMouse() || button->testAttribute(Qt::WA_UnderMouse));
  shown = Shown(select);
  EXPECT_GT(CountColour(shown, kHotFill), 0);
  EXPECT_EQ(CountColour(shown, kNormalFill), 0);

  // The button follows its default action. It is still under the mouse here, so the check also
  // shows that the disabled picture wins over the hot one.
  button->defaultAction()->setEnabled(false);
  EXPECT_FALSE(toolbar_->IsCommandEnabled(select));
  shown = Shown(select);
  EXPECT_GT(CountColour(shown, kDisabledFill), 0);
  EXPECT_EQ(CountColour(shown, kHotFill), 0);
}

TEST_F(ToolbarTest, RightButtonDoesNothing) {
  QToolButton* print = toolbar_->ButtonFor(cmd::kPrint);
  QSignalSpy triggered(print->defaultAction(), &QAction::triggered);
  QWindow* window = window_.windowHandle();
  // Through the window, as the pointer does: a right click there also asks for a context menu.
  for (QWidget* target : {static_cast<QWidget*>(print), static_cast<QWidget*>(toolbar_)}) {
    // The events are sent to the window's handle, so the point has to be in the window's
    // coordinates.
    const QPoint where = target->mapTo(&window_, QPoint(3, 3));
    for (const bool twice : {false, true}) {
      if (twice)
        QTest::mouseDClick(window, Qt::RightButton, {}, where);
      else
        QTest::mouseClick(window, Qt::RightButton, {}, where);
      // Lets a menu that is opened by a queued event appear before the test looks for one.
      QApplication::processEvents();
      QWidget* menu = QApplication::activePopupWidget();
      EXPECT_EQ(menu, nullptr) << "no menu of bars opens";
      // An open popup would take the next click, so it is closed to keep one failure from spoiling
      // the following rounds.
      if (menu) menu->close();
    }
  }
  EXPECT_EQ(triggered.count(), 0);
  EXPECT_FALSE(print->isDown());
}

TEST(ToolbarLanguages, EveryLanguageBuildsTheBarWithATooltipOnEveryButton) {
  for (const char* code : {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"}) {
    const auto library = ResourceLibrary::Load(code);
    ASSERT_NE(library, nullptr) << code;
    // Declared after the library, so each round destroys the bar before the library it was built
    // from.
    CToolbarEx toolbar;
    EXPECT_TRUE(toolbar.Build(*library)) << code;
    for (int command : CToolbarEx::ButtonCommands()) {
      const QToolButton* button = toolbar.ButtonFor(command);
      ASSERT_NE(button, nullptr) << code << " " << command;
      EXPECT_FALSE(button->toolTip().isEmpty()) << code << " " << command;
    }
  }
}

// The bar in the main window: its buttons run the window's commands and show their states.
class MainToolbarTest : public MainFrameTest {
 protected:
  QToolButton* Button(int commandId) const { return frame_->MainToolbar()->ButtonFor(commandId); }

  // The ASSERTs leave this helper but not the calling test. A disabled button passes them, and its
  // click is delivered without effect.
  void Click(int commandId) {
    QToolButton* button = Button(commandId);
    ASSERT_NE(button, nullptr) << commandId;
    ASSERT_TRUE(button->isVisible()) << commandId;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Every button is offered, and marked, exactly when its command is, as its menu item shows it.
  void ExpectButtonsShowTheirCommands() {
    for (int id : CToolbarEx::ButtonCommands()) {
      const QToolButton* button = Button(id);
      EXPECT_EQ(button->isEnabled(), frame_->IsCommandEnabled(id)) << id;
      // A command without a menu item is compared with the frame's own state alone.
      if (const QAction* item = frame_->CommandAction(id)) {
        EXPECT_EQ(button->isEnabled(), item->isEnabled()) << id;
        EXPECT_EQ(button->isChecked(), item->isChecked()) << id;
      }
    }
  }

  // The width comes from the grid's last layout, and "a.jpg" must be in the current list, as the
  // result of Item is used unchecked.
  int FirstCellWidth() { return Item("a.jpg")->cellRect.Width(); }

  // Object names of the modal windows that opened since the list was last cleared.
  QStringList shownModals_;
};

TEST_F(MainToolbarTest, ButtonsShowTheStatesTheirCommandsHaveInEachScene) {
  const struct {
    const char* scene;
    QStringList selected;
    bool removeOffered;
  } kScenes[] = {
      {.scene = "nothing selected", .selected = {}, .removeOffered = false},
      {.scene = "one selected", .selected = {"a.jpg"}, .removeOffered = true},
      {.scene = "both selected", .selected = {"a.jpg", "b.jpg"}, .removeOffered = true},
  };
  LoadWorkList({"a.jpg", "b.jpg"});
  for (const auto& scene : kScenes) {
    SCOPED_TRACE(scene.scene);
    Select(scene.selected);
    EXPECT_EQ(Button(cmd::kRemove)->isEnabled(), scene.removeOffered);
    EXPECT_EQ(Button(cmd::kTurnOn)->isEnabled(), scene.removeOffered);
    ExpectButtonsShowTheirCommands();
  }
  Click(cmd::kThumbSmall);
  // Commands are off during the run that the new size starts, so the marks and states are compared
  // after it.
  FinishLoading();
  EXPECT_TRUE(Button(cmd::kThumbSmall)->isChecked());
  EXPECT_FALSE(Button(cmd::kThumbLarge)->isChecked());
  ExpectButtonsShowTheirCommands();
}

TEST_F(MainToolbarTest, EachButtonRunsItsCommand) {
  // Notes every modal window by name and turns it down, so that the click which opened it can
  // return.
  WindowDriver dialogs([] { return QApplication::activeModalWidget(); }, {}, [this](QWidget& window) {
    shownModals_ << window.objectName();
    WindowDriver::TurnDown(window);
  });
  using Check = std::function<void()>;
  const auto opens = [this](const QString& form) -> Check {
    // The form name is captured by value because the check runs long after this call has returned.
    return [this, form] { EXPECT_EQ(shownModals_, QStringList{form}); };
  };
  // The expected values follow from the starting state built in the loop: with "c.jpg" removed,
  // selecting all gives 2, and one quarter turn back from 0 gives 3. The map runs in order of
  // command number, so no entry may rely on the one before it.
  const std::map<int, Check> effects = {
      {cmd::kSelectAll, [this] { EXPECT_EQ(frame_->PaneText(102), CountText(5062, 2)); }},
      {cmd::kSelectNone, [this] { EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0)); }},
      {cmd::kTurnBack, [this] { EXPECT_EQ(Item("a.jpg")->quarterTurns, 3); }},
      {cmd::kTurnOn, [this] { EXPECT_EQ(Item("a.jpg")->quarterTurns, 1); }},
      {cmd::kRemove, [this] { EXPECT_EQ(WorkNames(), QStringList{"b.jpg"}); }},
      {cmd::kUndoRemove, [this] { EXPECT_EQ(WorkNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"})); }},
      {cmd::kThumbLarge, [this] { EXPECT_EQ(FirstCellWidth(), GetCellSize(0).cx); }},
      {cmd::kThumbMedium, [this] { EXPECT_EQ(FirstCellWidth(), GetCellSize(1).cx); }},
      {cmd::kThumbSmall, [this] { EXPECT_EQ(FirstCellWidth(), GetCellSize(2).cx); }},
      {cmd::kFolderMode, [this] { EXPECT_FALSE(frame_->InWorkListMode()); }},
      {cmd::kConvert, opens("ConvertDialog")},
  };
  for (const auto& [commandId, check] : effects) {
    SCOPED_TRACE(commandId);
    // A work list of three, "c.jpg" removed (one group to restore), "a.jpg" selected; the size
    // other than the one a size button asks for.
    if (!frame_->InWorkListMode()) frame_->EnterWorkListMode(true);
    Images().WorkList().RemoveAll();
    LoadWorkList({"a.jpg", "b.jpg", "c.jpg"});
    // Cleared after the list is filled and before "c.jpg" is removed, so that this removal is the
    // one thing undo can bring back.
    Images().ClearHistory();
    Select({"c.jpg"});
    Click(cmd::kRemove);
    Select({"a.jpg"});
    // Choosing the size already in force loads nothing, so the large button starts from small
    // cells and every other command from large ones.
    Click(commandId == cmd::kThumbLarge ? cmd::kThumbSmall : cmd::kThumbLarge);
    FinishLoading();
    // Windows opened during the preparation must not count for the command under test.
    shownModals_.clear();

    Click(commandId);
    FinishLoading();
    check();
    if (const QAction* item = frame_->CommandAction(commandId); item && item->isCheckable()) {
      EXPECT_TRUE(Button(commandId)->isChecked());
      EXPECT_TRUE(item->isChecked()) << "the menu shows the mark the button shows";
    }
  }
}

TEST_F(MainToolbarTest, AGreyedButtonRunsNothingAndAMarkedOneStaysMarked) {
  LoadWorkList({"a.jpg", "b.jpg"});
  Select({});
  ASSERT_FALSE(Button(cmd::kRemove)->isEnabled());
  Click(cmd::kRemove);
  EXPECT_EQ(WorkNames(), (QStringList{"a.jpg", "b.jpg"}));

  ASSERT_TRUE(Button(cmd::kThumbLarge)->isChecked());
  // A click on a checkable button would normally toggle it off. The size in force has to keep its
  // mark in the bar and in the menu.
  Click(cmd::kThumbLarge);
  FinishLoading();
  EXPECT_TRUE(Button(cmd::kThumbLarge)->isChecked()) << "a click does not take the mark off";
  EXPECT_TRUE(frame_->CommandAction(cmd::kThumbLarge)->isChecked());
  EXPECT_EQ(FirstCellWidth(), GetCellSize(0).cx);
}

}  // namespace

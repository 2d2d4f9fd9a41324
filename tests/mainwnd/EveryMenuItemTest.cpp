/*
 * Walks the menu bars of the main window and of the preview and compares what the window shows
 * after an item is chosen with a table keyed by command id. An Expectation runs before the choice
 * and notes the state it needs; the Check it returns runs after the choice. Modal windows are
 * noted by name and turned down by a WindowDriver, and opened pages are caught by a UrlRecorder,
 * so both leave records that the checks read. Those records must be emptied before the next item,
 * which the reset function does.
 */
#include "tests/mainwnd/MainFrameFixture.h"

#include "catalogue/GridGeometry.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/ToolbarEx.h"
#include "mainwnd/ZoomToolBar.h"
#include "platform/resources/MenuLookup.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/mainwnd/OpenMenus.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/HtmlHandlerEntry.h"
#include "tests/support/UrlRecorder.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PictureTakerBar.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <map>

namespace {

// Taken just before an item is chosen; checks, once it is chosen, what the window then shows.
using Check = std::function<void()>;
using Expectation = std::function<Check()>;

// Opens the bar's popup the way a click on its title does, and chooses the item in it.
void ChooseFromBar(QMenuBar& bar, QAction* popup, QAction* item) {
  // Making the action active opens its popup, and the wait lets the popup appear before the item
  // in it is chosen. A failed ASSERT leaves this helper only, so the caller goes on to its check.
  bar.setActiveAction(popup);
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->menu()->isVisible(); }, 2000)) << popup->text().toStdString();
  ASSERT_TRUE(item->isEnabled());
  ChooseInOpenMenu(*popup->menu(), item);
}

// Every enabled item of every popup of the bar, in menu order, with `skip` left out. An enabled
// item is judged when it is reached, after the items before it had their effect. The items are
// looked up afresh each time: a command may rebuild a menu (the launcher its cascade).
void ChooseEveryEnabledItem(QMenuBar& bar, const std::map<int, Expectation>& effects, const QList<int>& skip,
                            const std::function<void()>& resetScene) {
  for (int p = 0; p < bar.actions().size(); ++p) {
    QAction* popup = bar.actions().at(p);
    if (!popup->menu()) continue;
    for (int i = 0; i < popup->menu()->actions().size(); ++i) {
      QAction* item = popup->menu()->actions().at(i);
      if (item->isSeparator() || item->menu()) continue;
      const int commandId = item->data().toInt();
      if (skip.contains(commandId)) continue;
      // The reset comes before the question whether the item is enabled, because the scene decides
      // that. An item still disabled in the fresh scene is passed over without a check.
      resetScene();
      if (!item->isEnabled()) continue;
      SCOPED_TRACE(testing::Message() << popup->text().toStdString() << " > " << item->text().toStdString() << " ("
                                      << commandId << ")");
      const auto effect = effects.find(commandId);
      // A command added to a menu needs an entry in the table: without one the test fails here,
      // but goes on to the remaining items.
      if (effect == effects.end()) {
        ADD_FAILURE() << "an enabled item no one checks";
        continue;
      }
      // Must run before the choice: expectations such as TurnsBy read the state that the command
      // is about to change.
      const Check check = effect->second();
      ChooseFromBar(bar, popup, item);
      check();
    }
  }
}

// Alpha is forced to opaque so that the pixel compares equal to a colour made with qRgb, whatever
// alpha the grabbed image carries.
QRgb PixelOnScreen(QWidget& widget, QPoint at) { return widget.grab().toImage().pixel(at) | 0xFF000000u; }

}  // namespace

// Each item of the main window's menus and of the preview's, chosen in its open menu, does what
// it says: the table gives, for every command, what the window shows afterwards. The printer is
// a queue of the virtual printer with the driver that has its own help and web page.
class EveryMenuItemTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(htmlHandler_.Seen());
    app_->m_strPrinterName = vprinter::kPx4400;
    frame_->UpdateCommandStates(true);
    big_ = Picture("a.jpg", 400, 300);
    // The two pictures differ in size, extension and date, so that sort orders can be told apart.
    // The date of 2020 puts "a.jpg" before the freshly made "b.jpe" when sorting by date.
    ASSERT_TRUE(fixtures::WriteJpeg(big_, fixtures::NoisePicture(400, 300, 7)));
    QFile old(big_);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite) &&
                old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    old.close();
    small_ = Picture("b.jpe", 60, 40);
    spare_ = Picture("c.jpg");
    helpFile_ = folder_ + "/Vardeno409.html";
    testenv::WriteTextFile(helpFile_, "<html></html>");
    app_->SetHelpFilePath(helpFile_);
  }

  // The work list of a turned "a.jpg" and "b.jpe", "a.jpg" selected and focused, one removal
  // to undo, the large thumbnails sorted by name and every bar shown.
  void ResetScene() {
    if (!frame_->InWorkListMode()) frame_->EnterWorkListMode(true);
    FinishLoading();
    for (int bar : {cmd::kToolbar, cmd::kStatusBar, cmd::kLowerPane}) {
      // Triggering a checkable action toggles it, so a bar that is already shown must be left
      // alone or it would be hidden.
      if (!frame_->CommandAction(bar)->isChecked()) frame_->CommandAction(bar)->trigger();
    }
    for (int id : {cmd::kThumbLarge, cmd::kSortByName}) {
      if (!frame_->CommandAction(id)->isChecked()) frame_->CommandAction(id)->trigger();
    }
    Images().WorkList().RemoveAll();
    Images().AddWorkImage(big_, 1, kEditTurned, kEditTurned);
    Images().AddWorkImage(small_, 0, 0, 0);
    Images().AddWorkImage(spare_, 0, 0, 0);
    frame_->EnterWorkListMode(true);
    FinishLoading();
    // The history is emptied after the list is built and before the removal below, so that undo
    // has just the removal of "c.jpg" to take back.
    Images().ClearHistory();
    Images().SelectByPath(spare_);
    // The command states follow the selection only when updated, and triggering a disabled action
    // does nothing; without this call the removal could be lost.
    frame_->UpdateCommandStates(false);
    frame_->CommandAction(cmd::kRemove)->trigger();
    Images().SelectByPath(big_);
    frame_->UpdateCommandStates(false);
    // Comes last, so that nothing recorded while the scene was being built counts as an effect of
    // the item under test.
    shownModals_.clear();
    help_.urls.clear();
  }

  // Sorts by the top and then the left edge of the cells, which is reading order, so the result
  // shows the layout and not the order inside the list.
  QStringList OrderOnScreen() {
    std::vector<CThumbItem*> items;
    for (CThumbItem* item : Images().WorkList().Visible()) items.push_back(item);
    std::sort(items.begin(), items.end(), [](const CThumbItem* a, const CThumbItem* b) {
      return std::pair(a->cellRect.top, a->cellRect.left) < std::pair(b->cellRect.top, b->cellRect.left);
    });
    QStringList names;
    for (const CThumbItem* item : items) names << item->fileName;
    return names;
  }

  QPoint CellCorner(const QString& name) {
    const CThumbItem* item = Item(name);
    return {item->cellRect.left, item->cellRect.top};
  }

  // The list must hold exactly this one form: a second window, or none, fails too. The texts of
  // message boxes are printed on failure, as they may tell why the form did not open.
  Expectation OpensModal(const QString& form) {
    return [this, form] {
      return [this, form] { EXPECT_EQ(shownModals_, QStringList{form}) << presenter_.texts.join('|').toStdString(); };
    };
  }
  // The bar is passed as a function and looked up when the check runs, not when the table is
  // built. A bar of height 0 counts as hidden, even if the widget calls itself visible.
  Expectation Hides(int commandId, std::function<QWidget*()> bar) {
    return [this, commandId, bar] {
      return [this, commandId, bar] {
        EXPECT_FALSE(bar()->isVisible() && bar()->height() > 0);
        EXPECT_FALSE(frame_->CommandAction(commandId)->isChecked());
      };
    };
  }
  // Relies on the size commands having consecutive ids from kThumbLarge on: size 0 is kThumbLarge
  // itself, size 2 is kThumbSmall.
  Expectation ShowsSize(int size) {
    return [this, size] {
      return [this, size] {
        FinishLoading();
        EXPECT_EQ(Item("a.jpg")->cellRect.Width(), GetCellSize(size).cx);
        EXPECT_TRUE(frame_->CommandAction(cmd::kThumbLarge + size)->isChecked());
      };
    };
  }
  // Here too the id is the first command plus the order, so order 3 is kSortByDate.
  Expectation SortsAs(int order, QStringList names) {
    return [this, order, names] {
      return [this, order, names] {
        EXPECT_EQ(OrderOnScreen(), names);
        EXPECT_TRUE(frame_->CommandAction(cmd::kSortByName + order)->isChecked());
      };
    };
  }
  // The point is counted from the top left corner of the cell of "a.jpg". With `shown` false any
  // other colour at that point passes.
  Expectation ShowsMark(QPoint inCell, QRgb mark, bool shown) {
    return [this, inCell, mark, shown] {
      return [this, inCell, mark, shown] {
        const QRgb pixel = PixelOnScreen(*frame_->ThumbView()->viewport(), CellCorner("a.jpg") + inCell);
        EXPECT_EQ(pixel == (mark | 0xFF000000u), shown);
      };
    };
  }
  // Turning back is three steps on, which keeps the remainder from going negative: from 1 turn, (1
  // + 3) % 4 = 0. The mark is expected even when the turns come to 0.
  Expectation TurnsBy(int steps) {
    return [this, steps] {
      const int before = Item("a.jpg")->quarterTurns;
      return [this, steps, before] {
        EXPECT_EQ(Item("a.jpg")->quarterTurns, (before + steps) % 4);
        EXPECT_EQ(PixelOnScreen(*frame_->ThumbView()->viewport(), CellCorner("a.jpg") + QPoint(25, 5)),
                  kTurnedMark | 0xFF000000u);
      };
    };
  }

  static constexpr QRgb kTurnedMark = qRgb(0x1B, 0x3F, 0x6B);
  static constexpr QRgb kCorrectedMark = qRgb(0x8A, 0x4E, 0x08);

  // The file names the desktop was asked to open.
  QStringList Opened() const {
    QStringList names;
    for (const QUrl& url : help_.urls) names << QFileInfo(url.toLocalFile()).fileName();
    return names;
  }
  Expectation OpensPage(const QString& fileName) {
    return [this, fileName] { return [this, fileName] { EXPECT_EQ(Opened(), QStringList{fileName}); }; };
  }

  QString big_, small_, spare_, helpFile_;
  // Object names of the modal windows in the order they opened, written by the window drivers and
  // compared by OpensModal.
  QStringList shownModals_;
  HtmlHandlerInstalled htmlHandler_;
  UrlRecorder help_;
};

TEST_F(EveryMenuItemTest, EachEnabledItemOfTheMainMenuDoesWhatItSays) {
  // Catches whichever modal window is active, notes its name and turns it down; without it a
  // dialog opened by an item would wait for a user.
  WindowDriver modals([] { return QApplication::activeModalWidget(); }, {}, [this](QWidget& window) {
    shownModals_ << window.objectName();
    WindowDriver::TurnDown(window);
  });
  const std::map<int, Expectation> effects = {
      {cmd::kPrint, OpensModal("PrintConfigDialog")},
      {cmd::kConvert, OpensModal("ConvertDialog")},
      {cmd::kSelectAll, [this] { return [this] { EXPECT_EQ(frame_->PaneText(102), CountText(5062, 2)); }; }},
      {cmd::kSelectNone, [this] { return [this] { EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0)); }; }},
      {cmd::kRemove,
       [this] {
         return [this] {
           // The reset leaves "a.jpg" selected, so that is the picture removed and "b.jpe" stays.
           EXPECT_EQ(OrderOnScreen(), QStringList{"b.jpe"});
           EXPECT_EQ(frame_->PaneText(101), CountText(5061, 1));
         };
       }},
      {cmd::kUndoRemove,
       [this] {
         return [this] {
           FinishLoading();
           EXPECT_EQ(OrderOnScreen(), (QStringList{"a.jpg", "b.jpe", "c.jpg"}));
         };
       }},
      {cmd::kPreview, OpensModal("PreviewWindow")},
      {cmd::kImageInfo, OpensModal("ImageInfoDialog")},
      {cmd::kTurnBack, TurnsBy(3)},
      {cmd::kTurnOn, TurnsBy(1)},
      {cmd::kCorrect, ShowsMark({5, 5}, kCorrectedMark, true)},
      {cmd::kRevert, ShowsMark({25, 5}, kTurnedMark, false)},
      {cmd::kFolderMode,
       [this] {
         return [this] {
           EXPECT_GT(frame_->OuterSplitter()->sizes().value(0), 0);
           EXPECT_TRUE(frame_->LowerPane()->PictureBar()->isVisible());
         };
       }},
      {cmd::kLowerPane, Hides(cmd::kLowerPane, [this]() -> QWidget* { return frame_->LowerPane(); })},
      {cmd::kToolbar, Hides(cmd::kToolbar, [this]() -> QWidget* { return frame_->MainToolbar(); })},
      {cmd::kStatusBar, Hides(cmd::kStatusBar, [this]() -> QWidget* { return frame_->statusBar(); })},
      {cmd::kThumbLarge, ShowsSize(0)},
      {cmd::kThumbLarge + 1, ShowsSize(1)},
      {cmd::kThumbSmall, ShowsSize(2)},
      {cmd::kSortByName, SortsAs(0, {"a.jpg", "b.jpe"})},
      {cmd::kSortByName + 1, SortsAs(1, {"b.jpe", "a.jpg"})},
      {cmd::kSortByName + 2, SortsAs(2, {"b.jpe", "a.jpg"})},
      {cmd::kSortByDate, SortsAs(3, {"a.jpg", "b.jpe"})},
      {cmd::kRefresh,
       [this] {
         return [this] {
           // Looked at before FinishLoading, because afterwards a refresh that reloaded could not
           // be told from one that did nothing.
           EXPECT_TRUE(frame_->IsLoading());
           FinishLoading();
           EXPECT_EQ(frame_->PaneText(101), CountText(5061, 2));
         };
       }},
      {cmd::kLauncherEdit, OpensModal(ControlObjectName(205))},
      {cmd::kSettings, OpensModal("EnvironmentDialog")},
      {cmd::kHelp, OpensPage("Vardeno409.html")},
      {cmd::kPrinterHelp, OpensPage("Vardeno409.html")},
      {cmd::kPrinterWebInfo, OpensPage("PX-4400.409.html")},
      {cmd::kAbout, OpensModal("AboutDialog")},
  };
  ChooseEveryEnabledItem(*frame_->menuBar(), effects, {}, [this] { ResetScene(); });
}

TEST_F(EveryMenuItemTest, EachEnabledItemOfThePreviewsMenuDoesWhatItSays) {
  // The scene is built once, before the preview opens. Between items only the records are emptied,
  // so turns, the picture shown and the hidden bars carry over, and the expectations below start
  // from the current state.
  ResetScene();
  bool seen = false;
  // The preview is itself a modal window and must be left out here, or this driver would turn it
  // down before its menu is walked.
  WindowDriver inner([] {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() != "PreviewWindow" ? modal : nullptr;
  }, {}, [this](QWidget& window) {
    shownModals_ << window.objectName();
    WindowDriver::TurnDown(window);
  });
  WindowDriver preview([] { return ActiveModalForm("PreviewWindow"); }, {[&](QWidget& window) {
    seen = true;
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto* toolbar = window.findChild<CZoomToolBar*>();
    auto* statusBar = window.findChild<QStatusBar*>();
    const QStringList order = OrderOnScreen();
    const auto title = [&] { return window.windowTitle(); };
    const auto turnText = [&] { return statusBar->findChildren<QLabel*>().value(1)->text(); };
    // The target is worked out from the picture shown before the choice: with "a.jpg" at 0, the
    // next one is "b.jpe" at 1. These functions refer to locals of this step and must not outlive
    // it.
    const auto goesTo = [&](std::function<int(int)> target) -> Expectation {
      return [&, target] {
        const QString expected = order.value(target(order.indexOf(title())));
        return [&, expected] { EXPECT_EQ(title(), expected); };
      };
    };
    const auto turns = [&](int steps) -> Expectation {
      return [&, steps] {
        // The four texts have consecutive ids from 5168 on: 1 turn and 3 steps give 4 % 4 = 0 and
        // so 5168, 1 turn and 1 step give 5170.
        const int after = (Item(title())->quarterTurns + steps) % 4;
        return [&, after] { EXPECT_EQ(turnText(), LoadResString(5168 + after)); };
      };
    };
    const auto hides = [&](int commandId, QWidget* shownBar) -> Expectation {
      return [&, commandId, shownBar] {
        return [&, commandId, shownBar] {
          EXPECT_FALSE(shownBar->isVisible());
          EXPECT_FALSE(FindCommandAction(bar->actions(), commandId)->isChecked());
        };
      };
    };
    const std::map<int, Expectation> effects = {
        {cmd::kPreviewPrint, OpensModal("PrintConfigDialog")},
        {cmd::kTurnBack, turns(3)},
        {cmd::kTurnOn, turns(1)},
        {cmd::kCorrect, [&] { return [&] { EXPECT_TRUE(toolbar->IsCorrectionChecked()); }; }},
        {cmd::kRevert,
         [&] {
           return [&] {
             EXPECT_EQ(turnText(), LoadResString(5168));
             EXPECT_FALSE(toolbar->IsCorrectionChecked());
           };
         }},
        {cmd::kPreviewInfo, OpensModal("ImageInfoDialog")},
        {cmd::kPreviewNext, goesTo([](int at) { return at + 1; })},
        {cmd::kPreviewPrevious, goesTo([](int at) { return at - 1; })},
        {cmd::kPreviewFirst, goesTo([](int) { return 0; })},
        {cmd::kPreviewLast, goesTo([&](int) { return int(order.size()) - 1; })},
        {cmd::kPreviewZoom, OpensModal("ZoomDialog")},
        {cmd::kPreviewToolbar, hides(cmd::kPreviewToolbar, toolbar)},
        {cmd::kPreviewStatusBar, hides(cmd::kPreviewStatusBar, statusBar)},
        {cmd::kPreviewHelp, OpensPage("Vardeno409.html")},
    };
    // Closing would take away the window whose menu is being walked, so that item is skipped here
    // and chosen after the loop.
    ChooseEveryEnabledItem(*bar, effects, {cmd::kPreviewClose}, [&] {
      shownModals_.clear();
      help_.urls.clear();
    });
    ChooseFromBar(*bar, bar->actions().first(), FindCommandAction(bar->actions(), cmd::kPreviewClose));
  }});
  frame_->CommandAction(cmd::kPreview)->trigger();
  // The checks above run inside the driver's step, so if the preview never opened none of them
  // would run and the test would pass unnoticed.
  EXPECT_TRUE(seen);
  EXPECT_FALSE(ActiveModalForm("PreviewWindow")) << "File > Close closed the preview";
}

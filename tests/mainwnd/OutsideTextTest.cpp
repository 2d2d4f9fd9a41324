/*
 * Feeds awkward names for a file, a folder, a launcher program and a printer through the window
 * and compares what appears on screen with the raw name. The texts are read through Qt's
 * accessibility interfaces, after mnemonics, markup and title markers have been processed, so a
 * name that was not escaped for its widget comes out changed. The fixture supplies the printer and
 * launcher names at start, while the folder and the picture are made by the tests that need them.
 */
#include "tests/support/MainFrameFixture.h"

#include "catalogue/ThumbView.h"
#include "launcher/Launcher.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/Explorer.h"
#include "platform/resources/MenuLookup.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/support/WindowDriver.h"
#include "viewer/LowerPaneFrame.h"

#include <QAccessible>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>

namespace {

// A name holding what Qt reads as markup, as a mnemonic and as a title's modification marker.
const QString kName = "<b>semi;colon&amp[*]";
// Combines a markup tag with an ampersand, which a label could take as formatting and as a
// mnemonic.
const QString kPrinter = "Zarno <i>PX</i>&4400";

// The text a widget shows, as assistive tools read it off the screen: mnemonics taken out,
// markup rendered, a title's marker resolved (as text gtest prints).
std::string ShownText(QObject* widget) {
  // A missing widget or interface gives a placeholder that matches none of the expected names, so
  // the comparison fails with a readable text instead of a null access.
  QAccessibleInterface* shown = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  return shown ? shown->text(QAccessible::Name).toStdString() : "(nothing shown)";
}

// The index counts the menu's accessible children, so 0 is its first entry.
std::string ShownItemText(QMenu* menu, int index) {
  QAccessibleInterface* shown = menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
  QAccessibleInterface* item = shown ? shown->child(index) : nullptr;
  return item ? item->text(QAccessible::Name).toStdString() : "(no item)";
}

// The tooltip label on show; null when none is.
QLabel* ShownToolTip() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Qt's tooltip label is a private class, so it can be recognised only by its class name; it
    // derives from QLabel, which makes the cast work.
    if (window->inherits("QTipLabel") && window->isVisible()) return qobject_cast<QLabel*>(window);
  }
  return nullptr;
}

}  // namespace

// Names from outside (files, folders, programs, printers) show exactly as they are, wherever
// the window puts them: no mnemonic, no markup, no title marker is read into them.
class OutsideTextTest : public MainFrameTest {
 protected:
  void SetUp() override {
    Prepare("outside-text");
    const QString program = folder_ + "/viewer";
    testenv::WriteTextFile(program, "#!/bin/sh\n");
    // The launcher entry points to a real file with the owner's execute right, prepared before the
    // window starts.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    StartMainWindow([&](CKestoApp& app) {
      app.m_strPrinterName = kPrinter;
      app.m_settings.launcherNames = {kName};
      app.m_settings.launcherPaths = {program};
    });
  }
};

TEST_F(OutsideTextTest, PrinterPaneLauncherButtonAndItsMenuShowTheNamesAsTheyAre) {
  auto* printerPane = frame_->findChild<QLabel*>(ControlObjectName(103));
  // The expected text puts the raw printer name into the pane's own resource text, so only the
  // handling of the name can make a difference.
  EXPECT_EQ(ShownText(printerPane), FormatResText(LoadResString(5063), {kPrinter}).toStdString());

  CLauncher* launcher = frame_->LowerPane()->Launcher();
  ASSERT_EQ(launcher->actions().size(), 1);
  // The text is read from the button the bar made for the action, not from the action, whose own
  // text may carry escapes.
  EXPECT_EQ(ShownText(launcher->widgetForAction(launcher->actions().first())), kName.toStdString());

  QMenu* tools = PopupHoldingCommand(*frame_->menuBar(), cmd::kPosterApp);
  ASSERT_NE(tools, nullptr);
  // The same name is checked a second time in the cascade, because a menu entry treats ampersands
  // by its own rules.
  const QAction* cascade = FindCascade(*tools, LoadResString(5175));
  ASSERT_TRUE(cascade && cascade->menu());
  EXPECT_EQ(ShownItemText(cascade->menu(), 0), kName.toStdString());
}

TEST_F(OutsideTextTest, AFolderTooltipInTheTreeShowsThePathAsItIs) {
  const QString documents = qEnvironmentVariable("HOME") + "/Documents";
  const QString folder = documents + "/" + kName;
  // A failed ASSERT ends the test before the removal at its end, so a folder left by such a run is
  // cleared first. The new one is made before folder mode is entered, so that it is on disk when
  // the tree is shown.
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  frame_->CommandAction(cmd::kFolderMode)->trigger();
  FinishLoading();
  CExplorer* tree = frame_->Explorer();
  QTreeWidgetItem* documentsItem = nullptr;
  for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) {
    if (tree->topLevelItem(0)->child(i)->text(0) == "Documents") documentsItem = tree->topLevelItem(0)->child(i);
  }
  ASSERT_NE(documentsItem, nullptr);
  // The row for the awkward name is looked for among the children only once Documents has been
  // expanded.
  documentsItem->setExpanded(true);
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < documentsItem->childCount(); ++i) {
    if (documentsItem->child(i)->text(0) == kName) item = documentsItem->child(i);
  }
  ASSERT_NE(item, nullptr);
  // Scrolling comes before the rectangle is taken, since visualItemRect gives viewport coordinates
  // and the hover has to land in the visible part.
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  QHelpEvent hover(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
  // Goes to the viewport, because Qt's item views handle tooltip requests there and the position
  // is relative to it.
  QApplication::sendEvent(tree->viewport(), &hover);
  // Waits up to two seconds for the label to appear, so the text is not read too early.
  ASSERT_TRUE(QTest::qWaitFor([] { return ShownToolTip() != nullptr; }, 2000));
  EXPECT_EQ(ShownText(ShownToolTip()), folder.toStdString());
  QDir(folder).removeRecursively();
}

TEST_F(OutsideTextTest, ThePreviewIsTitledWithTheFileNameAsItIs) {
  const QString fileName = kName + ".jpg";
  LoadWorkList({fileName});
  const CThumbItem& item = *Item(fileName);
  const QRect cell(item.cellRect.left, item.cellRect.top, item.cellRect.Width(), item.cellRect.Height());
  // Selects the picture by a real click in the middle of its cell, which the preview command below
  // needs to be enabled.
  QTest::mouseClick(frame_->ThumbView()->viewport(), Qt::LeftButton, {}, cell.center());
  std::string title;
  // Has to be set up before the command is triggered, because the modal preview keeps trigger()
  // from returning until the driver turns it down. The title is therefore read inside the action,
  // while the window still exists.
  WindowDriver preview([] { return ActiveModalForm("PreviewWindow"); }, {[&](QWidget& window) {
                         title = ShownText(&window);
                         WindowDriver::TurnDown(window);
                       }});
  QAction* previewItem = frame_->CommandAction(cmd::kPreview);
  ASSERT_TRUE(previewItem && previewItem->isEnabled());
  previewItem->trigger();
  EXPECT_EQ(preview.windowsSeen, 1);
  // Qt takes a single [*] in a window title as the place for the modification marker and does not
  // show it, so the name appears whole only if the title was escaped.
  EXPECT_EQ(title, fileName.toStdString());
}

#pragma once

#include "app/KestoApp.h"
#include "app/MessageBox.h"
#include "app/PrinterServices.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/ItemNamed.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "viewer/PictureTakerBar.h"

#include <QAction>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A machine with one printer of the maker.
class OnePrinter : public PrinterServices {
 public:
  bool AnySupportedPrinter() override { return true; }
  bool IsSupportedPrinter(const QString&) override { return true; }
  QString DefaultPrinter() override { return "Zarno PX-4400"; }
  QStringList LocalPrinters() override { return {"Zarno PX-4400"}; }
  void StartupFormCleanup(const QString&) override {}
};

// The application's main window, made as start-up makes it, over a private folder of pictures.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prepare("mainframe");
    StartMainWindow();
  }
  // English resources, the recording message presenter and a private folder named after `name`.
  void Prepare(const QString& name) {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&presenter_);
    folder_ = testenv::MakeTempDir(name);
  }
  // Makes the main window as start-up does, with default settings that `configure` may change
  // first, and lets its first loading run end.
  void StartMainWindow(const std::function<void(CKestoApp&)>& configure = {}) {
    app_ = std::make_unique<CKestoApp>();
    app_->SetPrinterServices(&printers_);
    app_->m_strIniPath = folder_ + "/Vardeno.ini";
    app_->m_strWorkDir = folder_;
    app_->m_strPrinterName = "Zarno PX-4400";
    ResetSettings(&app_->m_settings);
    if (configure) configure(*app_);
    ASSERT_TRUE(app_->CreateMainWindow());
    frame_ = app_->MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    FinishLoading();
  }
  void TearDown() override {
    presenter_.answer = IDYES;
    app_.reset();
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  CThumbList& Images() { return app_->Document()->m_images; }
  // The item of the list on show with this file name.
  CThumbItem* Item(const QString& fileName) { return ItemNamed(Images().CurrentChain(), fileName); }

  QString Picture(const QString& name, int width = 120, int height = 80) {
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(width, height)));
    return path;
  }

  // Lets the loading run go to its end.
  void FinishLoading() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame_->IsLoading(); }, 20000));
  }

  // Pictures in the work list, their thumbnails loaded.
  void LoadWorkList(const QStringList& names) {
    for (const QString& name : names) Images().AddWorkImage(Picture(name), 0, 0, 0);
    frame_->EnterWorkListMode(true);
    FinishLoading();
  }

  void Select(const QStringList& names) {
    for (CThumbItem* item : Images().CurrentChain().Visible()) item->selected = names.contains(item->fileName);
    frame_->UpdateCommandStates(false);
  }

  QStringList WorkNames() {
    QStringList names;
    for (CThumbItem* item : Images().WorkList().Visible()) names << item->fileName;
    names.sort();
    return names;
  }

  // A command chosen as a user chooses it: the menu bar's own action, which must be offered.
  void Choose(int commandId) {
    QAction* action = frame_->CommandAction(commandId);
    ASSERT_NE(action, nullptr) << commandId;
    ASSERT_TRUE(action->isEnabled()) << commandId;
    action->trigger();
  }

  // A click on a button of the picture-taker bar (folder mode's lower pane).
  void ClickTakerButton(int id) {
    CBitmapSwitch* button = frame_->LowerPane()->PictureBar()->Button(id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // A click on the picture's cell in the grid of the list on show, scrolled into view first.
  void ClickCell(const QString& fileName, Qt::KeyboardModifiers modifiers = {}) {
    const CThumbItem* item = Item(fileName);
    ASSERT_NE(item, nullptr) << fileName.toStdString();
    CThumbView* view = frame_->ThumbView();
    view->verticalScrollBar()->setValue(item->cellRect.top);
    const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const QRect cell(item->cellRect.left, item->cellRect.top, item->cellRect.Width(), item->cellRect.Height());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center() - scroll);
  }

  // How the item's thumbnail is turned as the grid shows it on screen (fixtures::QuadrantsOf).
  std::array<int, 4> QuadrantsOnScreen(const CThumbItem& item) {
    const QImage screen = frame_->ThumbView()->viewport()->grab().toImage();
    const RECT& cell = item.cellRect;
    const RECT& thumb = item.thumbRect;
    return fixtures::QuadrantsOf(screen.copy(QRect(QPoint(cell.left + thumb.left, cell.top + thumb.top),
                                                   QPoint(cell.left + thumb.right - 1, cell.top + thumb.bottom - 1))));
  }

  QString CountText(int stringId, int count) {
    return FormatResText(LoadResString(stringId), {QString::number(count)});
  }

  OnePrinter printers_;
  RecordingPresenter presenter_;
  QString folder_;
  std::unique_ptr<CKestoApp> app_;
  CMainFrame* frame_ = nullptr;
};

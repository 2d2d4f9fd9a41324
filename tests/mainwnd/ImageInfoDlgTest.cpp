/*
 * Opens the image information dialog, by its shortcut or through CImageInfoDlg, and checks the
 * table it shows. The dialog is modal, so a ModalDialogDriver is set up first; its action runs
 * while the dialog is open, copies what is needed into plain structs and presses OK. The
 * expectations then work on those copies after the dialog has closed. The table's row order is
 * fixed, which lets the tests address values by row number.
 */
#include "tests/support/MainFrameFixture.h"
#include "tests/support/WindowDriver.h"

#include "catalogue/ThumbView.h"
#include "imaging/ImageInfoDlg.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>

namespace {

// Holds copies of the texts, so it stays usable after the dialog and its table are gone.
struct InfoTable {
  QStringList headers;
  QStringList labels;
  QStringList values;
  bool gridLines = false;
};

// Column 0 holds the labels and column 1 the values. A table without rows and columns gives empty
// lists, which the test of the empty dialog relies on; otherwise the columns need header items and
// the rows need items in both columns.
InfoTable ReadTable(QDialog& dialog) {
  InfoTable read;
  auto* table = qobject_cast<QTableWidget*>(FindControl(&dialog, 2180));
  EXPECT_NE(table, nullptr) << "the dialog has table 2180";
  // Returning an empty result, rather than stopping, lets ReadAndClose go on to press OK, without
  // which the modal dialog would stay open.
  if (!table) return read;
  read.gridLines = table->showGrid();
  for (int column = 0; column < table->columnCount(); ++column)
    read.headers << table->horizontalHeaderItem(column)->text();
  for (int row = 0; row < table->rowCount(); ++row) {
    read.labels << table->item(row, 0)->text();
    read.values << table->item(row, 1)->text();
  }
  return read;
}

// Reads the information dialog that comes up, then closes it with its OK button.
ModalDialogDriver::Action ReadAndClose(InfoTable& read) {
  // `read` is captured by reference and filled later, when the dialog comes up, so it must outlive
  // the driver's run.
  return [&read](QDialog& dialog) {
    read = ReadTable(dialog);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(FindControl(&dialog, 1)), Qt::LeftButton);
  };
}

// Puts two values between the resource texts for the start (5059), the middle (5058) and the end
// (5060), as the size and resolution rows show them.
QString Joined(const QString& first, const QString& second) {
  return LoadResString(5059) + first + LoadResString(5058) + second + LoadResString(5060);
}

}  // namespace

using ImageInfoDialogTest = MainFrameTest;

TEST_F(ImageInfoDialogTest, TheMenuShowsTheFocusedImagesFileAndShootingInformation) {
  const QString path = Picture("small.jpg", 16, 16);
  ASSERT_TRUE(fixtures::PadFile(path, 1536));
  Images().AddWorkImage(path, 0, 0, 0);
  frame_->EnterWorkListMode(true);
  FinishLoading();
  CThumbItem* item = Images().WorkList().Head();
  // Focus and selection are set directly on the item, so the command states have to be brought up
  // to date by hand before the shortcut can work.
  item->selected = item->focused = 1;
  frame_->UpdateCommandStates(false);
  // A reference into the item itself: what is written here is what the dialog shows. It is filled
  // in after loading has ended.
  ShootingInfo& info = item->shootingInfo;
  info.make = "Zarno";
  info.exposureTimeText = "1/125";
  info.widthText = "3888";
  info.heightText = "2592";
  info.xResolutionText = "300";
  info.yResolutionText = "72";
  info.isoText.clear();  // a picture without an ISO tag

  InfoTable read;
  ModalDialogDriver driver("ImageInfoDialog", {ReadAndClose(read)});
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_->ThumbView(), Qt::Key_I, Qt::ControlModifier);

  ASSERT_EQ(driver.windowsSeen, 1);
  EXPECT_EQ(read.headers, (QStringList{LoadResString(5022), LoadResString(5023)}));
  EXPECT_TRUE(read.gridLines);
  // Stops here on a wrong count, since the lines below index up to row 18. The labels are
  // consecutive resource strings: row 0 is 5024, row 18 is 5042.
  ASSERT_EQ(read.labels.size(), 19);
  for (int row = 0; row < 19; ++row) EXPECT_EQ(read.labels[row], LoadResString(5024 + row)) << row;
  EXPECT_EQ(read.values[0], "small.jpg");
  // The file was padded with 1536 in view, one and a half times 1024: the fraction is dropped, as
  // rounding to nearest would show 2.
  EXPECT_EQ(read.values[1], "1 " + LoadResString(5047));
  const QDateTime written = QFileInfo(path).lastModified();
  EXPECT_EQ(read.values[2], written.toString("yyyy:MM:dd HH:mm:ss"));
  EXPECT_EQ(read.values[3], "Zarno");
  EXPECT_EQ(read.values[6], "1/125");
  // A missing value leaves its row in place with an empty text, so the rows after it keep their
  // numbers.
  EXPECT_EQ(read.values[15], "");
  EXPECT_EQ(read.values[16], Joined("3888", "2592"));
  EXPECT_EQ(read.values[17], Joined("72", "300"));  // vertical first
}

TEST_F(ImageInfoDialogTest, AnItemGivenByTheOpenerIsShownAndAnUnknownTimeStaysEmpty) {
  LoadWorkList({"a.jpg", "b.jpg"});
  // Taking the second item makes row 0 tell whether the dialog used the item it was given or the
  // head of the list.
  CThumbItem* second = Images().WorkList().Head()->next;
  // Zero stands for an unknown time and must give an empty text, not a date counted from zero.
  second->lastWriteTime = 0;
  second->shootingInfo.rightsNotice = "© Someone";

  InfoTable read;
  ModalDialogDriver driver("ImageInfoDialog", {ReadAndClose(read)});
  CImageInfoDlg dialog(app_->Document(), frame_);
  dialog.SetItem(second);
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  ASSERT_EQ(read.values.size(), 19);
  EXPECT_EQ(read.values[0], second->fileName);
  EXPECT_EQ(read.values[2], "");
  EXPECT_EQ(read.values[18], "© Someone");
}

TEST_F(ImageInfoDialogTest, WithoutADocumentOrACurrentImageTheDialogOpensEmpty) {
  LoadWorkList({"a.jpg"});
  // With no item focused and no SetItem call, the dialog has no picture to show although the list
  // is not empty.
  for (CThumbItem* item : Images().WorkList().Visible()) item->focused = 0;
  InfoTable withoutItem;
  InfoTable withoutDocument;
  // The actions serve the dialogs in the order they open: first the one without an item, then the
  // one without a document.
  ModalDialogDriver driver("ImageInfoDialog", {ReadAndClose(withoutItem), ReadAndClose(withoutDocument)});
  CImageInfoDlg(app_->Document(), frame_).DoModal();
  CImageInfoDlg(nullptr, frame_).DoModal();
  EXPECT_EQ(driver.windowsSeen, 2);
  EXPECT_TRUE(withoutItem.labels.isEmpty());
  EXPECT_TRUE(withoutItem.headers.isEmpty());
  EXPECT_TRUE(withoutDocument.labels.isEmpty());
}

TEST_F(ImageInfoDialogTest, ALongValueKeepsTheDialogOnTheScreenAndShowsWholeInItsTooltip) {
  LoadWorkList({"a.jpg"});
  CThumbItem* item = Images().WorkList().Head();
  // 259 wide letters make a text far too long for its cell, while the short model serves as the
  // opposite case.
  const QString make(259, QChar('W'));
  item->shootingInfo.make = make;
  item->shootingInfo.model = "Z-9";

  struct Seen {
    QRect screen, dialog, ok, cancel;
    QString makeTip, modelTip;
  } seen;
  // A child widget's own geometry is relative to its parent; mapping to global coordinates makes
  // it comparable with the screen's rectangle.
  const auto onScreen = [](const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); };
  ModalDialogDriver driver("ImageInfoDialog", {[&](QDialog& dialog) {
                             seen.screen = dialog.screen()->availableGeometry();
                             seen.dialog = dialog.frameGeometry();
                             auto* ok = qobject_cast<QAbstractButton*>(FindControl(&dialog, 1));
                             seen.ok = onScreen(*ok);
                             seen.cancel = onScreen(*qobject_cast<QWidget*>(FindControl(&dialog, 2)));
                             auto* table = qobject_cast<QTableWidget*>(FindControl(&dialog, 2180));
                             // Rows 3 and 4 are make and model. The tooltips and rectangles are
                             // taken before the click on OK, while the dialog is still laid out on
                             // screen.
                             seen.makeTip = table->item(3, 1)->toolTip();
                             seen.modelTip = table->item(4, 1)->toolTip();
                             QTest::mouseClick(ok, Qt::LeftButton);
                           }});
  CImageInfoDlg dialog(app_->Document(), frame_);
  dialog.SetItem(item);
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  ASSERT_EQ(driver.windowsSeen, 1);
  EXPECT_LE(seen.dialog.width(), seen.screen.width());
  // A dialog no wider than the screen could still be partly off it, so both buttons must lie
  // wholly within the available area.
  EXPECT_TRUE(seen.screen.contains(seen.ok)) << seen.ok.x() << " " << seen.ok.width();
  EXPECT_TRUE(seen.screen.contains(seen.cancel)) << seen.cancel.x() << " " << seen.cancel.width();
  EXPECT_EQ(seen.makeTip, make);
  EXPECT_EQ(seen.modelTip, "");  // a value that fits shows whole in its cell
}

#pragma once

#include "catalogue/ThumbView.h"
#include "mainwnd/MainFrame.h"
#include "tests/support/ItemNamed.h"
#include "mainwnd/BitmapSwitch.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PictureTakerBar.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// What a user clicks in the main window to gather pictures into the work list.

// Clicks the cell of the picture in the grid of the list on show, scrolled into view first.
inline void ClickCell(CMainFrame& frame, const CThumbChain& shown, const QString& fileName,
                      Qt::KeyboardModifiers modifiers = {}) {
  const CThumbItem* item = ItemNamed(shown, fileName);
  ASSERT_NE(item, nullptr) << fileName.toStdString();
  CThumbView* view = frame.ThumbView();
  view->verticalScrollBar()->setValue(item->cellRect.top);
  const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  const QRect cell(item->cellRect.left, item->cellRect.top, item->cellRect.Width(), item->cellRect.Height());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center() - scroll);
}

// A button of the picture-taker bar below the folder list.
inline void ClickTakerButton(CMainFrame& frame, int buttonId) {
  CBitmapSwitch* button = frame.LowerPane()->PictureBar()->Button(buttonId);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

/*
 * Checks what a living CDisComboFind changes in combo boxes: their popup list becomes a
 * CComboListNoFind, and typed keys select an entry only when the text equals it whole, ignoring
 * case. A list set by the owner stays, and boxes created after the filter is gone keep the stock
 * one. The fixture therefore creates the filter before any box.
 */
#include "mainwnd/controls/ComboListNoFind.h"
#include "mainwnd/controls/DisComboFind.h"
#include "tests/mainwnd/ActiveWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The filter is installed for each test, as start-up installs it before any window exists.
class ComboFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    filter_ = std::make_unique<CDisComboFind>();
    window_.resize(200, 60);
  }

  // Qt makes the first entry current when items go into an empty box, so {"50", "1000", "100"}
  // starts at "50".
  QComboBox* MakeCombo(const QStringList& entries, bool editable = false) {
    auto* combo = new QComboBox(&window_);
    combo->setEditable(editable);
    combo->addItems(entries);
    combo->setGeometry(10, 10, 120, 24);
    EXPECT_TRUE(ShowActive(window_));
    combo->setFocus();
    return combo;
  }

  std::unique_ptr<CDisComboFind> filter_;
  QWidget window_;
};

TEST_F(ComboFindTest, EveryComboBoxGetsTheWholeEntryListDrawnAsBefore) {
  auto* combo = new QComboBox(&window_);
  const QByteArray stockDelegate = combo->itemDelegate()->metaObject()->className();
  ASSERT_TRUE(ShowActive(window_));
  EXPECT_NE(qobject_cast<CComboListNoFind*>(combo->view()), nullptr);
  EXPECT_EQ(combo->itemDelegate()->metaObject()->className(), stockDelegate);
}

TEST_F(ComboFindTest, TypingSelectsOnlyAnEntryItEqualsWhole) {
  QComboBox* combo = MakeCombo({"50", "1000", "100"});
  QTest::keyClicks(combo, "1");
  EXPECT_EQ(combo->currentText(), "50");  // "1" begins "1000" but is no entry
  // These keys add to the "1" typed before: "10" equals no entry, "100" equals the third.
  QTest::keyClicks(combo, "00");
  EXPECT_EQ(combo->currentText(), "100");
}

TEST_F(ComboFindTest, MatchIgnoresCase) {
  QComboBox* combo = MakeCombo({"Fit", "Fill"});
  // Starts on "Fill" so that a match has to move the selection; "f" and "fi" begin both entries.
  combo->setCurrentIndex(1);
  QTest::keyClicks(combo, "fit");
  EXPECT_EQ(combo->currentText(), "Fit");
}

TEST_F(ComboFindTest, TypingInTheOpenListSelectsOnlyWholeEntries) {
  QComboBox* combo = MakeCombo({"50", "1000", "100"});
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  QTest::keyClicks(list, "1");
  EXPECT_EQ(list->currentIndex().row(), 0);
  QTest::keyClicks(list, "00");
  EXPECT_EQ(list->currentIndex().row(), 2);
  combo->hidePopup();
}

TEST_F(ComboFindTest, EditableComboBoxDoesNotCompleteTypedText) {
  QComboBox* combo = MakeCombo({"1000", "100"}, true);
  // The edit holds the first entry, "1000", until it is cleared. With completion on, typing "10"
  // could bring it back.
  combo->lineEdit()->clear();
  QTest::keyClicks(combo->lineEdit(), "10");
  EXPECT_EQ(combo->lineEdit()->text(), "10");
}

TEST_F(ComboFindTest, ListChosenByTheOwnerIsKept) {
  auto* combo = new QComboBox(&window_);
  auto* ownList = new QListView;
  // The combo box takes ownership of the list.
  combo->setView(ownList);
  ASSERT_TRUE(ShowActive(window_));
  EXPECT_EQ(combo->view(), ownList);
}

TEST_F(ComboFindTest, RemovedFilterLeavesNewComboBoxesAlone) {
  filter_.reset();
  QComboBox* combo = MakeCombo({"a", "b"});
  EXPECT_EQ(qobject_cast<CComboListNoFind*>(combo->view()), nullptr);
}

}  // namespace

#include "mainwnd/ZoomToolBar.h"

#include "platform/resources/ResourceLibrary.h"
#include "tests/mainwnd/ActiveWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

// A window that outlives the bar and counts what the bar asks of it.
class CountingHost : public ZoomHost {
 public:
  RECT DisplayRect() const override { return {0, 0, 400, 300}; }
  void ResetPan() override { ++calls; }
  void RepaintView() override { ++calls; }
  int calls = 0;
};

// A bar destroyed (with the preview it belongs to) while its zoom box holds an edited text and
// the focus: the box, going with the bar, reports the text as chosen. The half-destroyed bar
// used to take it, changing the shared zoom and calling into a window that was going too.
TEST(ZoomToolBarTest, AnEditedZoomIsDroppedWhenTheBarGoesWithTheFocusInIt) {
  SetCurrentResources(ResourceLibrary::Load("409"));
  ASSERT_NE(CurrentResources(), nullptr);
  int percent = 100, fit = 0;
  RECT view{0, 0, 400, 300};
  CountingHost host;
  QMainWindow window;
  {
    auto* bar = new CZoomToolBar({percent, fit, view}, host, &window);
    ASSERT_TRUE(bar->Build(*CurrentResources()));
    window.addToolBar(bar);
    ASSERT_TRUE(ShowActive(window));
    QComboBox* combo = bar->Combo();
    ASSERT_GT(combo->count(), 1);
    const QString other = combo->itemText(0) == combo->currentText() ? combo->itemText(1) : combo->itemText(0);
    combo->lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); }));
    combo->lineEdit()->setText(other);
    delete bar;
  }
  EXPECT_EQ(host.calls, 0);
  EXPECT_EQ(percent, 100);
  EXPECT_EQ(fit, 0);
  SetCurrentResources(nullptr);
}

}  // namespace

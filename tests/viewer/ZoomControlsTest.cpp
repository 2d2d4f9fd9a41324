#include "tests/viewer/PreviewFixture.h"

#include "tests/support/WindowDriver.h"
#include "viewer/DlgZoom.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace {

// Types `text` into a zoom combo, as the user would after clicking into it.
void TypeInto(QComboBox* combo, const QString& text) {
  combo->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), text);
}

TEST_F(PreviewTest, ZoomComboTakesTypedPercentagesAndKeepsTheZoomOnNonsense) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    preview.activateWindow();
    QComboBox* combo = preview.ZoomBar()->Combo();
    const struct {
      const char* typed;
      int zoom;
      const char* shown;
    } cases[] = {{"150", 150, "150%"}, {"0", 1, "1%"}, {"999%", 400, "400%"}, {"abc", 400, "400%"}};
    for (const auto& c : cases) {
      TypeInto(combo, c.typed);
      QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
      EXPECT_EQ(app_->m_nZoomPercent, c.zoom) << c.typed;
      EXPECT_EQ(combo->currentText(), c.shown) << c.typed;
      EXPECT_EQ(app_->m_bZoomToFit, 0) << c.typed;
      EXPECT_TRUE(preview.isVisible());
    }
    // Letters left behind when the field loses the focus: the zoom shows again.
    TypeInto(combo, "xyz");
    preview.setFocus();
    EXPECT_EQ(combo->currentText(), "400%");
    EXPECT_EQ(app_->m_nZoomPercent, 400);
    // The wheel over the combo changes nothing.
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentText(), "400%");
    // Escape restores the text, keeps the zoom and closes the window as from anywhere else.
    TypeInto(combo, "12");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(combo->currentText(), "400%");
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(app_->m_nZoomPercent, 400);
  });
}

// Enter on the fit entry shows the zoom that fits, not "0%".
TEST_F(PreviewTest, FitEntryOfTheComboShowsTheFittingZoom) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  WithPreview([&](CPreviewDlg& preview) {
    preview.activateWindow();
    QComboBox* combo = preview.ZoomBar()->Combo();
    TypeInto(combo, "150");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(app_->m_bZoomToFit, 0);
    int fit = 0;
    ComputeFitZoom(View(), preview.DisplayRect(), fit);
    // Typed whole: the space bar stays with the text field.
    TypeInto(combo, LoadResString(5050));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(app_->m_bZoomToFit, 1);
    EXPECT_EQ(combo->currentText(), QString("%1%").arg(fit));

    // Chosen from the list: the fit zoom too, once the one-shot timer has run.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(app_->m_bZoomToFit, 0);
    emit combo->activated(combo->count() - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->currentText() == QString("%1%").arg(fit); }));
    EXPECT_EQ(app_->m_bZoomToFit, 1);
  });
}

// Ctrl and the wheel over the view step through the zoom list from the zoom shown, fit included;
// nothing past either end, and nothing without Ctrl.
TEST_F(PreviewTest, CtrlWheelOverTheViewStepsThroughTheZoomList) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  WithPreview([&](CPreviewDlg& preview) {
    WaitRendered(preview);
    const RECT view = View();
    const QPointF centre((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
      QWheelEvent event(centre, preview.mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&preview, &event);
    };
    int fit = 0;
    ComputeFitZoom(view, preview.DisplayRect(), fit);
    ASSERT_EQ(app_->m_bZoomToFit, 1);
    ASSERT_GT(fit, 200);
    ASSERT_LT(fit, 300);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(app_->m_bZoomToFit, 0);
    EXPECT_EQ(app_->m_nZoomPercent, 300);
    EXPECT_EQ(preview.ZoomBar()->Combo()->currentText(), "300%");
    const struct {
      int delta;
      Qt::KeyboardModifiers modifiers;
      int zoom;
    } steps[] = {{-120, Qt::ControlModifier, 200}, {-120, Qt::ControlModifier, 150}, {120, Qt::NoModifier, 150},
                 {120, Qt::ControlModifier, 200}, {120, Qt::ControlModifier, 300}, {120, Qt::ControlModifier, 400},
                 {120, Qt::ControlModifier, 400}};
    for (const auto& step : steps) {
      wheel(step.delta, step.modifiers);
      EXPECT_EQ(app_->m_nZoomPercent, step.zoom) << step.delta;
    }
    app_->m_nZoomPercent = 10;
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(app_->m_nZoomPercent, 10);
    EXPECT_EQ(preview.RenderCount(), 1);
  });
}

class ZoomDialogTest : public PreviewTest {
 protected:
  // Opens the zoom dialog of the preview, lets `steps` act on it and answers with `accept`.
  int RunDialog(CPreviewDlg& preview, const std::function<void(CDlgZoom&)>& steps, bool accept) {
    CDlgZoom dialog(ZoomState{app_->m_nZoomPercent, app_->m_bZoomToFit, app_->m_rcZoomView}, preview, &preview);
    QTimer::singleShot(0, &dialog, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      steps(dialog);
      if (accept) {
        dialog.accept();
      } else {
        dialog.reject();
      }
    });
    return dialog.DoModal();
  }

  static void Type(CDlgZoom& dialog, const QString& text) { TypeInto(dialog.Combo(), text); }
};

TEST_F(ZoomDialogTest, TypedPercentagesAreClampedAndNonsenseKeepsTheZoom) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    const struct {
      const char* typed;
      int zoom;
    } cases[] = {{"1000", 400}, {"0", 1}, {"abc", 1}, {"75%", 75}};
    for (const auto& c : cases) {
      EXPECT_EQ(RunDialog(preview, [&](CDlgZoom& d) { Type(d, c.typed); }, true), IDOK);
      EXPECT_EQ(app_->m_nZoomPercent, c.zoom) << c.typed;
      EXPECT_EQ(app_->m_bZoomToFit, 0) << c.typed;
    }
  });
}

TEST_F(ZoomDialogTest, FitEntryTurnsFitOnUnlessAPercentageIsTypedAfterIt) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  WithPreview([&](CPreviewDlg& preview) {
    app_->m_bZoomToFit = 0;
    const auto chooseFit = [](CDlgZoom& d) { emit d.Combo()->activated(d.Combo()->count() - 1); };
    RunDialog(preview, chooseFit, true);
    EXPECT_EQ(app_->m_bZoomToFit, 1);
    int fit = 0;
    ComputeFitZoom(View(), preview.DisplayRect(), fit);
    EXPECT_EQ(app_->m_nZoomPercent, fit);

    app_->m_bZoomToFit = 0;
    RunDialog(preview, [&](CDlgZoom& d) {
      chooseFit(d);
      Type(d, "150");
    }, true);
    EXPECT_EQ(app_->m_bZoomToFit, 0);
    EXPECT_EQ(app_->m_nZoomPercent, 150);
  });
}

TEST_F(ZoomDialogTest, ListChoiceZoomsAtOnceAndCancelRestoresTheOpeningZoom) {
  LoadWorkList({"a.jpg"});
  Focus("a.jpg");
  WithPreview([&](CPreviewDlg& preview) {
    app_->m_nZoomPercent = 100;
    RunDialog(preview, [&](CDlgZoom& d) {
      d.Combo()->setCurrentIndex(0);
      emit d.Combo()->activated(0);
      EXPECT_EQ(app_->m_nZoomPercent, ParseZoomText(d.Combo()->itemText(0)));
    }, false);
    EXPECT_EQ(app_->m_nZoomPercent, 100);
    // Through the preview's menu item: on OK the combo shows the zoom and the pan is reset.
    ModalDialogDriver zoom("ZoomDialog", {[](QDialog& dialog) {
                             static_cast<CDlgZoom&>(dialog).Combo()->setEditText("250");
                             dialog.accept();
                           }});
    preview.CommandAction(10012)->trigger();  // View > Zoom
    EXPECT_EQ(zoom.windowsSeen, 1);
    EXPECT_EQ(app_->m_nZoomPercent, 250);
    EXPECT_EQ(preview.ZoomBar()->Combo()->currentText(), "250%");
    EXPECT_EQ(preview.Pan(), POINT{});
  });
}

}  // namespace

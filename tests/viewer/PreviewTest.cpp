/*
 * Shows picture files in the preview and checks what reaches the screen: pixels of its back
 * buffer, the zoom kept in app_, the pan, the command states and the number of renderings. Each
 * test writes its files, loads them, focuses one and runs its checks inside WithPreview while the
 * preview is open. Settings written straight to app_ take effect with the next paint, so a repaint
 * has to come between such a change and reading pixels. The render count separates work done by
 * the renderer from zooming, panning and turning, which reuse a picture already cached.
 */
#include "tests/viewer/PreviewFixture.h"

#include "app/ErrorReport.h"
#include "tests/support/LogRecorder.h"

#include <QAction>
#include <QFile>
#include <QToolButton>

namespace {

// The right and bottom edges are exclusive, so a rectangle's `right` is already the first column
// outside it. The edge checks below rely on this.
bool Inside(const RECT& rect, int x, int y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }

// Delivers the event synchronously, so its effect can be checked on return. `button` is the one
// that changed, `held` those down afterwards: a move therefore passes NoButton with the left
// button held, and a release passes no held button.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Drags the picture by `by` from the view's centre.
void Drag(CPreviewDlg& preview, const RECT& view, QPoint by) {
  const QPoint from((view.left + view.right) / 2, (view.top + view.bottom) / 2);
  SendMouse(&preview, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // One move carries the whole distance. With a `by` of zero the events still arrive, but the pan
  // must stay as it was.
  SendMouse(&preview, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
  SendMouse(&preview, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

// One way to show the picture: fitted or at a fixed zoom, then dragged by `drag` screen pixels. A
// null `drag` leaves it centred.
struct Placement {
  bool fit;
  QPoint drag;
};

// Every edge of the picture inside the view lies exactly on the dark view, and each quadrant
// shows the colour the turn puts there.
void ExpectPictureAt(const CPreviewDlg& preview, const RECT& zoomed, const RECT& view, int turns, const char* what) {
  const int midX = (zoomed.left + zoomed.right) / 2, midY = (zoomed.top + zoomed.bottom) / 2;
  // Takes two neighbouring pixels, one on each side of an edge. Each is tested only if it lies in
  // the view: at 200 % a quarter turn makes the 300 × 150 picture 300 × 600, taller than the view,
  // and its top and bottom edges drop out.
  const auto checkEdge = [&](int insideX, int insideY, int outsideX, int outsideY) {
    if (Inside(view, outsideX, outsideY)) {
      EXPECT_EQ(preview.BackBuffer()->pixel(outsideX, outsideY), kDark) << what;
    }
    if (Inside(view, insideX, insideY)) {
      EXPECT_NE(preview.BackBuffer()->pixel(insideX, insideY), kDark) << what;
    }
  };
  // The 3 pixels keep the probes off the centre lines, where two quadrants meet and scaling may
  // blend their colours.
  checkEdge(zoomed.left, midY + 3, zoomed.left - 1, midY + 3);
  checkEdge(zoomed.right - 1, midY + 3, zoomed.right, midY + 3);
  checkEdge(midX + 3, zoomed.top, midX + 3, zoomed.top - 1);
  checkEdge(midX + 3, zoomed.bottom - 1, midX + 3, zoomed.bottom);
  // Bit 0 of the index selects the right half and bit 1 the lower half. Each sample is the middle
  // of its quadrant: for a picture at 0..600 × 0..300, quadrant 1 is read at (450, 75).
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int x = (quadrant & 1) ? (midX + zoomed.right) / 2 : (zoomed.left + midX) / 2;
    const int y = (quadrant & 2) ? (midY + zoomed.bottom) / 2 : (zoomed.top + midY) / 2;
    if (!Inside(view, x, y)) continue;
    // The table is indexed by turns and screen position, and yields the quadrant of the unturned
    // picture that is now seen there.
    const QColor expected = fixtures::QuadrantColour(fixtures::kQuadrantsAfterTurns[turns][quadrant]);
    EXPECT_TRUE(Near(preview.BackBuffer()->pixel(x, y), expected))
        << what << " quadrant " << quadrant << " " << std::hex << preview.BackBuffer()->pixel(x, y);
  }
}

TEST_F(PreviewTest, TurnedPicturesFitZoomedAndDraggedLandExactlyOnTheDarkView) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  WithPreview([&](CPreviewDlg& preview) {
    preview.resize(800, 600);
    WaitRendered(preview);
    for (int turns = 0; turns < 4; ++turns) {
      for (const Placement& placement : {Placement{true, {}}, Placement{false, {}}, Placement{false, {50, 30}}}) {
        app_->m_bZoomToFit = placement.fit;
        // In fit mode the paint replaces this 200 with the fit zoom, which is why the expected
        // rectangle below reads the percentage back from app_.
        app_->m_nZoomPercent = 200;
        // Drops the pan left by the previous placement, which would otherwise add to this one's
        // drag.
        preview.ResetPan();
        preview.repaint();
        Drag(preview, View(), placement.drag);
        // In fit mode a press does not drag.
        const POINT expectedPan = placement.fit ? POINT{} : POINT{placement.drag.x(), placement.drag.y()};
        EXPECT_EQ(preview.Pan(), expectedPan);
        preview.repaint();
        // Worked out from the loop's own count of turns rather than asked of the preview, so a
        // turn that was lost or done twice shows up as a wrong rectangle.
        const RECT display = DisplayRect(preview.Current()->imageRect, turns, true);
        const RECT zoomed = ZoomedRect(display, app_->m_nZoomPercent, View(), preview.Pan());
        const std::string what = "turns " + std::to_string(turns) + (placement.fit ? " fit" : " 200%") +
                                 (placement.drag.isNull() ? "" : " dragged");
        ExpectPictureAt(preview, zoomed, View(), turns, what.c_str());
      }
      // The last placement was dragged by (50, 30), so there is a pan for this turn to reset.
      QTest::mouseClick(preview.ZoomBar()->ButtonFor(10004), Qt::LeftButton);
      EXPECT_EQ(preview.Pan(), POINT{});  // a turn resets the pan
    }
    EXPECT_EQ(preview.RenderCount(), 1);  // zoom, pan and turns only copy from the cache
  });
}

// At one screen pixel a picture pixel, each turn shows the unturned screen picture turned, pixel
// for pixel: no row or column lost, doubled or shifted, the one-pixel lines included.
TEST_F(PreviewTest, EachTurnShowsTheUnturnedPicturePixelForPixelTurned) {
  // 76.2 dpi: a picture pixel is a third of a millimetre, one screen pixel of the preview.
  LoadPaths({Tiff("n.tif", fixtures::NoisePicture(60, 42, 7), 76.2)});
  Focus("n.tif");
  WithPreview([&](CPreviewDlg& preview) {
    preview.resize(800, 600);
    // Fit has to be off, or the paint would choose a zoom of its own and the scaling would spoil
    // the comparison pixel for pixel. The picture then covers exactly 60 × 42 screen pixels.
    app_->m_bZoomToFit = 0;
    app_->m_nZoomPercent = 100;
    WaitRendered(preview);
    QAction* turn = nullptr;
    for (QAction* action : preview.findChildren<QAction*>())
      if (action->data().toInt() == 10004) turn = action;
    // A failed ASSERT returns from this lambda, not from the test body.
    ASSERT_NE(turn, nullptr);
    QImage upright;
    for (int turns = 0; turns < 4; ++turns) {
      preview.repaint();
      const RECT display = DisplayRect(preview.Current()->imageRect, turns, true);
      const RECT z = ZoomedRect(display, 100, View(), preview.Pan());
      // Cuts out just the picture's rectangle. The first pass, unturned, becomes the reference for
      // the other three.
      const QImage shown = preview.BackBuffer()->copy(z.left, z.top, z.Width(), z.Height());
      if (turns == 0) upright = shown;
      // An odd number of turns swaps the sides, 60 × 42 becoming 42 × 60. Rotating a QImage by
      // multiples of 90° moves whole pixels without resampling, so the images can be compared for
      // equality.
      ASSERT_EQ(shown.size(), turns % 2 ? upright.size().transposed() : upright.size());
      EXPECT_EQ(shown, upright.transformed(QTransform().rotate(90 * turns))) << "turns " << turns;
      // Nothing of the picture beside it.
      EXPECT_EQ(At(preview, z.left - 1, (z.top + z.bottom) / 2), kDark) << "turns " << turns;
      EXPECT_EQ(At(preview, (z.left + z.right) / 2, z.top - 1), kDark) << "turns " << turns;
      // Turns last, so that the next pass finds the picture turned as often as `turns` says.
      turn->trigger();
    }
  });
}

TEST_F(PreviewTest, FitZoomFollowsTheViewAndTheBarsMoveIt) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  WithPreview([&](CPreviewDlg& preview) {
    preview.resize(800, 600);
    // Reads the view afresh on each call, so the wait below compares with the fit for the current
    // size, not for the size before the resize. 300 × 150 is the picture's size at 100 %.
    const auto fitZoom = [&] {
      int zoom = 0;
      ComputeFitZoom(View(), {0, 0, 300, 150}, zoom);
      return zoom;
    };
    // The new size reaches the view, and the zoom the paint after it, through the event loop.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return preview.size() == QSize(800, 600) && app_->m_nZoomPercent == fitZoom(); }, 10000))
        << app_->m_nZoomPercent << " for a fit of " << fitZoom();
    const RECT withBars = View();
    EXPECT_EQ(preview.ZoomBar()->Combo()->currentText(), QString("%1%").arg(fitZoom()));
    QAction* toolbarItem = preview.CommandAction(10037);  // View > Toolbar
    QAction* statusItem = preview.CommandAction(10038);   // View > Status Bar
    toolbarItem->trigger();
    // With the toolbar gone the view grows upwards by the bar's height. The menu state, the
    // action's check mark and the bar's visibility must agree with it.
    EXPECT_EQ(View().top, withBars.top - preview.ZoomBar()->height());
    EXPECT_FALSE(preview.IsMenuChecked(10037));
    EXPECT_FALSE(toolbarItem->isChecked());
    EXPECT_FALSE(preview.ZoomBar()->isVisible());
    statusItem->trigger();
    EXPECT_EQ(View().bottom, withBars.bottom + preview.StatusBar()->height());
    EXPECT_FALSE(statusItem->isChecked());
    EXPECT_FALSE(preview.StatusBar()->isVisible());
    // Showing both bars again has to give back exactly the first view, with no pixel lost on the
    // way.
    toolbarItem->trigger();
    statusItem->trigger();
    EXPECT_EQ(View(), withBars);
    EXPECT_TRUE(toolbarItem->isChecked());
    EXPECT_TRUE(statusItem->isChecked());
    EXPECT_TRUE(preview.ZoomBar()->isVisible());
    EXPECT_TRUE(preview.StatusBar()->isVisible());
  });
}

TEST_F(PreviewTest, UndecodablePictureShowsTheDarkViewWithEveryImageCommandOff) {
  const QString broken = folder_ + "/broken.jpg";
  // These bytes are no JPEG despite the file's extension. Loading leaves the decoder code at 0,
  // the mark of a picture that cannot be decoded.
  ASSERT_TRUE(fixtures::WriteBytes(broken, QByteArray(4096, 'x')));
  LoadPaths({broken});
  Focus("broken.jpg");
  ASSERT_EQ(Item("broken.jpg")->decoderCode, 0);
  WithPreview([&](CPreviewDlg& preview) {
    preview.repaint();
    const RECT view = View();
    EXPECT_EQ(At(preview, view.left + 2, view.top + 2), kDark);
    // Looks along the middle row for one fully white pixel, which neither the dark view nor a
    // picture would put there in this test; it can come only from the message text.
    bool textShown = false;
    for (int x = view.left; x < view.right && !textShown; ++x)
      textShown = At(preview, x, (view.top + view.bottom) / 2) == 0xFFFFFFFF;
    EXPECT_TRUE(textShown);
    for (int id : {10002, 10003, 10004, 10005, 10006, 10014, 10039}) EXPECT_FALSE(preview.IsCommandEnabled(id)) << id;
    // Waits for idle instead of for a rendered picture, since none will come. A count of 0 means
    // that rendering was not even tried.
    WaitRenderIdle(preview);
    EXPECT_EQ(preview.RenderCount(), 0);
  });
}

TEST_F(PreviewTest, FileDeletedWhileShownTurnsDarkAtTheNextPaintOnce) {
  const QString path = Tiff("gone.tif", fixtures::QuadrantPicture(200, 100));
  LoadPaths({path});
  Focus("gone.tif");
  WithPreview([&](CPreviewDlg& preview) {
    WaitRendered(preview);
    const RECT view = View();
    // Moved 20 pixels left and up, away from the seam of the quadrants and from the middle row,
    // where a picture that cannot be decoded has its text.
    const QPoint centre((view.left + view.right) / 2 - 20, (view.top + view.bottom) / 2 - 20);
    EXPECT_NE(At(preview, centre.x(), centre.y()), kDark);
    ASSERT_TRUE(QFile::remove(path));
    // Two paints follow, but the count may rise by one: the second must not announce the missing
    // file again.
    const int refreshes = host_->thumbnailRefreshes;
    preview.repaint();
    preview.repaint();
    // The paint that finds the file gone refreshes the states after itself, from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host_->thumbnailRefreshes > refreshes; }, 10000));
    WaitRenderIdle(preview);
    EXPECT_EQ(At(preview, centre.x(), centre.y()), kDark);
    EXPECT_EQ(preview.Current()->decoderCode, 0);
    EXPECT_EQ(host_->thumbnailRefreshes, refreshes + 1);
    EXPECT_FALSE(preview.ZoomBar()->IsCommandEnabled(10039));
  });
}

TEST_F(PreviewTest, CorrectionSwitchesThePicturesAndSwitchingBackRendersNothing) {
  // Red runs from 60 to 159 and green from 50 to 149 with blue fixed at 90, a narrow range that
  // leaves the correction something to change.
  QImage photo(200, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) photo.setPixel(x, y, qRgb(60 + x / 2, 50 + y, 90));
  LoadPaths({Tiff("p.tif", photo)});
  Focus("p.tif");
  WithPreview([&](CPreviewDlg& preview) {
    WaitRendered(preview);
    const RECT view = View();
    const QPoint centre((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    const QRgb plain = At(preview, centre.x(), centre.y());
    QToolButton* correction = preview.ZoomBar()->ButtonFor(10039);
    QTest::mouseClick(correction, Qt::LeftButton);
    EXPECT_TRUE(preview.ZoomBar()->ShowsCorrectionPictures());
    EXPECT_TRUE(preview.ZoomBar()->IsCorrectionChecked());
    EXPECT_TRUE(correction->isChecked());
    WaitRendered(preview, true);
    // One rendering for the plain picture and one for the corrected.
    EXPECT_EQ(preview.RenderCount(), 2);
    EXPECT_NE(At(preview, centre.x(), centre.y()), plain);  // the corrected picture is shown
    QTest::mouseClick(correction, Qt::LeftButton);
    EXPECT_FALSE(preview.ZoomBar()->ShowsCorrectionPictures());
    EXPECT_FALSE(correction->isChecked());
    WaitRenderIdle(preview);
    preview.repaint();
    // Still 2: the plain picture was kept while the corrected one was shown, so switching back
    // finds it ready.
    EXPECT_EQ(preview.RenderCount(), 2);
    EXPECT_EQ(preview.Current()->appliedEdits & kEditCorrected, 0);
    EXPECT_EQ(At(preview, centre.x(), centre.y()), plain);
  });
}

TEST_F(PreviewTest, FailedCorrectedRenderingReportsAndFallsBackToTheNormalPicture) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  // Set before the preview opens, so that the corrected picture is the one asked for first.
  Item("q.tif")->appliedEdits = kEditCorrected;
  // Refuses corrected renderings and lets plain ones through, which makes the fallback succeed.
  renderGate_ = [](const DrawRequest& request) { return !request.WantsCorrection(); };
  const LogRecorder log;
  WithPreview([&](CPreviewDlg& preview) {
    WaitRendered(preview);
    const QString expected = FormatResText(LoadResString(5015), {"\n" + LoadResString(5167)});
    // Comparing the whole list also proves that the user is told once.
    EXPECT_EQ(presenter_.texts, QStringList{expected});
    const QStringList logged = LogRecorder::Of("pictavo.viewer");
    ASSERT_EQ(logged.size(), 1) << LogRecorder::Messages().join('\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith("pictavo.viewer: could not show corrected: " + preview.Current()->path));
    EXPECT_EQ(preview.Current()->appliedEdits & kEditCorrected, 0);
    EXPECT_FALSE(preview.ZoomBar()->IsCorrectionChecked());
    // The failure costs the picture its correction, not its decoder code: it still counts as
    // decodable.
    EXPECT_NE(preview.Current()->decoderCode, 0);
    const RECT view = View();
    EXPECT_NE(At(preview, (view.left + view.right) / 2 - 20, (view.top + view.bottom) / 2 - 20), kDark);
  });
}

// The render timer restarts with every correction change: a picture that cannot be drawn must
// not be decoded again and again.
TEST_F(PreviewTest, UnrenderablePictureWithCorrectionIsTriedOncePerPathThenLeftAlone) {
  LoadPaths({Tiff("q.tif", fixtures::QuadrantPicture(200, 100))});
  Focus("q.tif");
  Item("q.tif")->appliedEdits = kEditCorrected;
  renderGate_ = [](const DrawRequest&) { return false; };
  WithPreview([&](CPreviewDlg& preview) {
    WaitRenderIdle(preview);
    // The corrected attempt and then the plain one. Refused renderings count too, so a retry loop
    // would push this above 2.
    EXPECT_EQ(preview.RenderCount(), 2);
    EXPECT_EQ(preview.Current()->decoderCode, 0);
    // The two failures together give a single message.
    EXPECT_EQ(presenter_.texts.size(), 1);
  });
}

TEST_F(PreviewTest, HugeThinAndTinyPicturesRenderIntoBoundedCaches) {
  const struct {
    const char* name;
    int width, height;
    // At 100 % the preview shows three pixels a millimetre. 300 pixels at 1 dpi are 7620 mm, or
    // 22860 screen pixels; 6 pixels at 600 dpi are 0.254 mm, less than one.
    double dpi;
  } cases[] = {{"onedpi.tif", 300, 200, 1}, {"tiny.tif", 6, 6, 600}, {"wide.tif", 4000, 3000, 72}};
  QStringList paths;
  for (const auto& c : cases) paths << Tiff(c.name, fixtures::QuadrantPicture(c.width, c.height), c.dpi);
  LoadPaths(paths);
  for (const auto& c : cases) {
    Focus(c.name);
    ASSERT_NE(Item(c.name)->decoderCode, 0) << c.name;
    WithPreview([&](CPreviewDlg& preview) {
      WaitRendered(preview);
      const QSize cache = preview.CacheSize(false);
      // Widened before multiplying, so that an oversized cache fails the check instead of
      // overflowing int.
      EXPECT_LE(int64_t(cache.width()) * cache.height(), kPreviewCachePixels) << c.name;
      EXPECT_GE(cache.width(), 1);
      app_->m_bZoomToFit = 0;
      // Enlarging and dragging after the first rendering must neither render again nor mark the
      // picture undecodable.
      app_->m_nZoomPercent = 400;
      preview.repaint();
      Drag(preview, View(), {-40, 25});
      preview.repaint();
      EXPECT_EQ(preview.RenderCount(), 1) << c.name;
      EXPECT_NE(preview.Current()->decoderCode, 0) << c.name;
      if (QString(c.name) == "tiny.tif") {
        // Less than a pixel each way is raised to 1, so the rectangle is never empty.
        EXPECT_EQ(preview.DisplayRect(), (RECT{0, 0, 1, 1}));
      }
    });
  }
}

// 40 × 30 pixels at 10 dpi are shown 304 × 228: the cache holds the picture's own 40 × 30.
TEST_F(PreviewTest, ASmallPictureIsRenderedAtItsOwnPixelSize) {
  LoadPaths({Tiff("small.tif", fixtures::QuadrantPicture(40, 30), 10)});
  Focus("small.tif");
  WithPreview([&](CPreviewDlg& preview) {
    WaitRendered(preview);
    EXPECT_EQ(preview.CacheSize(false), QSize(40, 30));
    // 40 pixels at 10 dpi are 101.6 mm, which at three pixels a millimetre gives 304.8, cut to
    // 304. Likewise 30 pixels give 228.6, cut to 228.
    EXPECT_EQ(preview.DisplayRect(), (RECT{0, 0, 304, 228}));
    EXPECT_NE(preview.Current()->decoderCode, 0);
  });
}

TEST_F(PreviewTest, CameraRawAndMultiPageTiffAreShown) {
  const QString raw = folder_ + "/r.kd2";
  ASSERT_TRUE(fixtures::WriteRaw(raw, fixtures::QuadrantPicture(64, 48)));
  const QString pages = folder_ + "/pages.tif";
  // The pages differ in shape and colour: the first is wide with four quadrants, the second tall
  // and black, so showing the wrong one cannot pass.
  ASSERT_TRUE(fixtures::WriteTiff(pages, {fixtures::QuadrantPicture(200, 100), fixtures::SolidPicture(50, 400, Qt::black)}));
  LoadPaths({raw, pages});
  for (const QString name : {"r.kd2", "pages.tif"}) {
    Focus(name);
    WithPreview([&](CPreviewDlg& preview) {
      WaitRendered(preview);
      ASSERT_NE(preview.Current()->decoderCode, 0) << name.toStdString();
      const RECT view = View();
      // Nothing has been dragged, so the expected rectangle uses a zero pan.
      const RECT zoomed = ZoomedRect(preview.DisplayRect(), app_->m_nZoomPercent, view, {});
      ExpectPictureAt(preview, zoomed, view, 0, name.toUtf8().constData());
      if (name == "pages.tif") {
        // Wider than high can only be the first page, 200 × 100; the second is 50 × 400.
        EXPECT_GT(preview.DisplayRect().Width(), preview.DisplayRect().Height());
      }
    });
  }
}

}  // namespace

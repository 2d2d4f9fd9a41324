#include "tests/launcher/LauncherFixture.h"
#include "tests/support/DropActionCases.h"

// A program dropped on the launcher is taken as a copy, or as a link where the source offers no
// copy, never as a move, which would let the source delete the program; a source offering only
// a move is refused and the launcher stays as it was.
TEST_F(LauncherTest, DroppedProgramsAreTakenAsCopiesOrLinksNeverMoves) {
  const QString viewer = Program("tools/viewer");
  Start({}, {});
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(viewer)});
  for (const DropActionCase& c : kDropActionCases) {
    SCOPED_TRACE(int(c.offered));
    while (launcher_->Entries().Count() > 0) launcher_->Entries().Remove(0);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, c.offered, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken != Qt::IgnoreAction);
    QDropEvent drop(QPointF(at), c.offered, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(launcher_, &drop);
    EXPECT_EQ(drop.isAccepted(), c.taken != Qt::IgnoreAction);
    if (drop.isAccepted()) EXPECT_EQ(drop.dropAction(), c.taken);
    EXPECT_EQ(app_->m_settings.launcherNames, c.taken != Qt::IgnoreAction ? QStringList{"viewer"} : QStringList{});
  }
}

// A drag out of the thumbnail grid: the selected pictures as files, as another program is given
// them from the launcher (an edited picture as its copy in the work folder), and the grid's own
// format for the program's drop targets.
#include "app/ResString.h"
#include "catalogue/GridDragToken.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "launcher/CopyProgressWindow.h"
#include "launcher/HandOff.h"
#include "launcher/RefusedPicturesReport.h"
#include "platform/base/NativeName.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>

namespace {

// Who the pictures that cannot go are not given to, in the message that names them.
constexpr uint32_t kDropTargetTextId = 5330;

// One file URI a line, of the path's own bytes with all but the unreserved characters and "/"
// percent-encoded: QUrl leaves some that the URI syntax does not allow in a path, such as "[".
QByteArray FileUriList(const QStringList& files) {
  QByteArray list;
  for (const QString& file : files) list += "file://" + NativeName(file).toPercentEncoding("/") + "\r\n";
  return list;
}

QMimeData* DraggedPictures(const QStringList& files) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"), FileUriList(files));
  MarkAsGridDrag(*data);
  return data;
}

}  // namespace

// The files are ready before the drag starts: a drop target reads them at once, and a file
// manager copies whatever the list names. Nothing is offered to be moved, so no target deletes
// the pictures.
void CThumbView::StartDrag() {
  CKestoDoc& document = *context_.document;
  const std::optional<HandOffCopyFailures> copyFailures = PrepareHandOffCopiesWithProgress(document, window(), {});
  if (!copyFailures) return;  // the user cancelled the copies
  const HandOffSelection selection = SelectHandOff(document.m_images, *copyFailures, HandOffChannel::CommandLine, {});
  QPointer<QDrag> drag = new QDrag(this);
  drag->setMimeData(DraggedPictures(selection.files));
  drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
  // The program's own targets act on the selection and report what they cannot take themselves.
  if (drag && drag->target()) return;
  ReportRefusedPictures(window(), LoadResString(kDropTargetTextId), selection.refused);
}

#include "launcher/RefusedPicturesReport.h"

#include "app/ErrorReport.h"
#include "app/ResString.h"
#include "launcher/LauncherLog.h"

#include <QStringList>

namespace {

constexpr uint16_t kPicturesRefusedError = 25;
constexpr uint32_t kMoreRefusedStringId = 5231;
// A full work folder refuses every copy: the box names the first few and counts the rest.
constexpr qsizetype kListedPictures = 10;

}  // namespace

void ReportRefusedPictures(QWidget* owner, const QString& program, const QList<RefusedPicture>& refused) {
  if (refused.isEmpty()) return;
  // The box names the first few; the log keeps every one.
  for (const RefusedPicture& picture : refused)
    qCWarning(lcLauncher).noquote().nospace() << "not handed to " << program << ": " << picture.path << " (" << picture.reason << ")";
  QStringList lines;
  for (const RefusedPicture& picture : refused.first(std::min(refused.size(), kListedPictures)))
    lines << picture.path + QStringLiteral(" (") + picture.reason + QLatin1Char(')');
  if (refused.size() > kListedPictures)
    lines << FormatResText(LoadResString(kMoreRefusedStringId), {QString::number(refused.size() - kListedPictures)});
  ReportErrorOver(owner, ErrorCode(kPicturesRefusedError), program, lines.join(QLatin1Char('\n')));
}

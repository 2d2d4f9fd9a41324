#include "launcher/ProgramIcon.h"

#include "platform/base/RegularFile.h"

#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/shell/DesktopEntry.h"

#include <QFileInfo>

namespace {

constexpr int kOwnPictureId = 129;

QIcon IconFromSpec(const QString& spec) {
  if (spec.isEmpty()) return {};
  if (QFileInfo(spec).isAbsolute()) {
    // Qt opens the icon file itself when it is drawn: only a regular file is handed to it, so a
    // FIFO or device named by an entry never blocks the launcher bar (a file swapped in between
    // is Qt's to read; the check cannot close that window, the name is all QIcon takes).
    if (!regular_file::IsReadable(spec)) return {};
    QIcon icon(spec);
    return icon.availableSizes().isEmpty() && icon.pixmap(32).isNull() ? QIcon() : icon;
  }
  return QIcon::fromTheme(spec);
}

}  // namespace

QIcon ProgramIcon(const QString& program, const QString& entryIcon) {
  // A given entry icon that cannot be found leads straight to the generic icon; the installed
  // entry is looked up only when none was given.
  QIcon icon = IconFromSpec(entryIcon.isEmpty() ? InstalledEntryIcon(program) : entryIcon);
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  if (icon.isNull()) {
    if (const ResourceLibrary* library = CurrentResources())
      icon = QIcon(LoadMaskedBitmap(*library, kOwnPictureId));
  }
  return icon;
}

// The launcher's desktop-entry reader: any ".desktop" file a user drops on the launcher reads
// without harm; its name comes out on one line, and the program it leads to is either none or
// an absolute path to a regular file the user may run.
#include "platform/shell/DesktopEntry.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();  // for the private home the entry's lookups see
  const QString path = fuzz::WriteInput("entry.desktop", data, size);
  FUZZ_CHECK(ClassifyLaunchable(path) == LaunchableKind::Shortcut);

  const QString name = DesktopEntryName(path);
  FUZZ_CHECK(!name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')));
  DesktopEntryIcon(path);

  const QString target = ReadShortcutTarget(path);
  if (!target.isEmpty()) {
    const QFileInfo program(target);
    FUZZ_CHECK(program.isAbsolute() && program.isFile() && program.isExecutable());
  }
  return 0;
}

/*
 * Measures or empties the work folder through one shared walk, ForEachFileEntry, which hands each
 * entry that is not a folder to a callback. One callback adds up count and bytes, the other
 * deletes.
 */
#include "app/TemporaryFiles.h"

#include "app/FileUtils.h"
#include "platform/base/NativeName.h"

#include <QFile>

#include <filesystem>
#include <functional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Calls `visit` with every entry of the folder that is not a folder; the type comes from the
// entry itself (a link is a link).
void ForEachFileEntry(const QString& workDir, const std::function<void(const fs::directory_entry&)>& visit) {
  if (workDir.isEmpty() || !fs::path(NativeName(workDir).toStdString()).is_absolute()) return;
  std::error_code error;
  fs::directory_iterator entries(NativeName(workDir).toStdString(), error);
  // A folder that cannot be opened gives no visits, and a failing step ends the walk with the
  // earlier visits kept.
  for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    std::error_code typeError;
    const fs::file_status status = entries->symlink_status(typeError);
    if (!typeError && status.type() != fs::file_type::directory) visit(*entries);
  }
}

}  // namespace

TemporaryFilesSize MeasureTemporaryFiles(const QString& workDir) {
  TemporaryFilesSize size;
  ForEachFileEntry(workDir, [&](const fs::directory_entry& entry) {
    ++size.count;
    std::error_code error;
    // file_size would follow a link, so only regular files add bytes: files of 100 and 50 bytes
    // and one link give count 3, bytes 150.
    if (entry.symlink_status(error).type() == fs::file_type::regular) {
      const auto bytes = entry.file_size(error);
      if (!error) size.bytes += static_cast<int64_t>(bytes);
    }
  });
  return size;
}

void DeleteTemporaryFiles(const QString& workDir) {
  ForEachFileEntry(workDir, [](const fs::directory_entry& entry) {
    // The name goes on as its native bytes, not through QString, which could alter one that is not
    // valid text.
    DeleteEntryForced(QByteArray::fromStdString(entry.path().native()));
  });
}

#include "platform/spooler/FormDatabase.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
// A forms file holds a few hundred short entries at most.
constexpr qint64 kFormsFileLimit = 1 << 20;
}  // namespace

namespace {

QString FormsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Zarno/zrpdsdk/forms";
}

// Percent-encoding keeps any queue name a single plain file name inside the folder.
QString FileNameOf(const QString& queue) {
  return QString::fromLatin1(QUrl::toPercentEncoding(queue, {}, ".")) + ".json";
}

}  // namespace

FormDatabase::FormDatabase(const QString& queue) : path_(FormsFolder() + "/" + FileNameOf(queue)) {}

void FormDatabase::ForgetQueuesOtherThan(const QStringList& queues) {
  QStringList kept;
  for (const QString& queue : queues) kept << FileNameOf(queue);
  // Links are not followed: a link in the folder is removed as a link, never what it points at.
  const QDir folder(FormsFolder());
  for (const QString& name : folder.entryList({"*.json"}, QDir::Files | QDir::System | QDir::Hidden))
    if (!kept.contains(name)) QFile::remove(folder.filePath(name));
}

bool FormDatabase::Load(std::vector<PaperForm>* forms) const {
  forms->clear();
  // Read as every outside file is: a FIFO, device or folder in its place answers at once.
  int error = 0;
  const std::optional<QByteArray> content = regular_file::ReadAll(path_, kFormsFileLimit, &error);
  if (!content) return error == ENOENT;  // no forms file yet: no forms
  const QJsonDocument document = QJsonDocument::fromJson(*content);
  if (!document.isObject()) return false;
  for (const QJsonValue& value : document.object().value("forms").toArray()) {
    const QJsonObject entry = value.toObject();
    forms->push_back({static_cast<WORD>(entry.value("id").toInt()), entry.value("name").toString(),
                      entry.value("width").toInt(), entry.value("length").toInt()});
  }
  return true;
}

bool FormDatabase::Save(const std::vector<PaperForm>& forms) const {
  QJsonArray entries;
  for (const PaperForm& form : forms)
    entries.append(QJsonObject{{"id", form.id}, {"name", form.name}, {"width", form.width}, {"length", form.length}});
  if (!QDir().mkpath(QFileInfo(path_).path())) return false;
  return file_renaming::ReplaceFileWith(path_, QJsonDocument(QJsonObject{{"forms", entries}}).toJson()) == 0;
}

std::vector<PaperForm> FormDatabase::Forms() const {
  std::vector<PaperForm> forms;
  // A failed load looks the same to the caller as a printer without forms.
  return Load(&forms) ? forms : std::vector<PaperForm>{};
}

std::optional<PaperForm> FormDatabase::Add(const QString& name, int width, int length) {
  if (name.isEmpty() || name.size() > kMaxNameChars || width <= 0 || length <= 0) return std::nullopt;
  std::vector<PaperForm> forms;
  if (!Load(&forms)) return std::nullopt;
  if (std::any_of(forms.begin(), forms.end(), [&](const PaperForm& f) { return f.name == name; })) return std::nullopt;
  int id = kFirstFormId;
  // The new id is one above the highest, and gaps are not filled: with 1024 and 1026 taken it is
  // 1027. Counting in int lets 65535 + 1 show up as 65536 in the next test instead of wrapping to
  // 0.
  for (const PaperForm& form : forms) id = std::max(id, form.id + 1);
  if (id > std::numeric_limits<WORD>::max()) return std::nullopt;  // no paper id left above the others
  const PaperForm added{static_cast<WORD>(id), name, width, length};
  forms.push_back(added);
  // The form is handed out only once it is on disk.
  if (!Save(forms)) return std::nullopt;
  return added;
}

bool FormDatabase::Remove(const QString& name) {
  std::vector<PaperForm> forms;
  if (!Load(&forms)) return false;
  const auto it = std::find_if(forms.begin(), forms.end(), [&](const PaperForm& f) { return f.name == name; });
  if (it == forms.end()) return false;
  forms.erase(it);
  return Save(forms);
}

// The driver's forms file: whatever a damaged or hand-edited file holds, the forms read without
// harm, a new form gets a paper id above every form's id (never one of the printer's own
// papers) and is listed afterwards, a taken name is refused, and a refused change leaves the
// file as it was.
#include "platform/spooler/FormDatabase.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

bool Lists(const std::vector<PaperForm>& forms, const PaperForm& form) {
  return std::any_of(forms.begin(), forms.end(), [&](const PaperForm& f) {
    return f.id == form.id && f.name == form.name && f.width == form.width && f.length == form.length;
  });
}

void CheckAdded(FormDatabase& database, const std::vector<PaperForm>& before, const PaperForm& added) {
  FUZZ_CHECK(added.id >= FormDatabase::kFirstFormId);
  for (const PaperForm& form : before) FUZZ_CHECK(added.id > form.id);
  FUZZ_CHECK(Lists(database.Forms(), added));
  FUZZ_CHECK(!database.Add(added.name, added.width, added.length));
  FUZZ_CHECK(database.Remove(added.name));
  FUZZ_CHECK(!Lists(database.Forms(), added));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();  // for the private home the forms file lives in
  FormDatabase database("fuzz");
  const QString path = fuzz::WriteInput(QDir(fuzz::PrivateDir()).relativeFilePath(database.FilePath()), data, size);
  const QByteArray original = fuzz::Bytes(data, size);

  const std::vector<PaperForm> before = database.Forms();
  const QString name = QStringLiteral("Fuzz poster %1").arg(before.size());
  if (const std::optional<PaperForm> added = database.Add(name, 3000, 4000)) {
    CheckAdded(database, before, *added);
  } else {
    FUZZ_CHECK(fuzz::ReadWhole(path) == original);
  }
  return 0;
}

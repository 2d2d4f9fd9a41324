// The settings file reader and writer: any file reads without harm, and what the writer makes
// of the values read back gives the same values again (writing them a second time gives the
// same file).
#include "app/SettingsFile.h"
#include "platform/profile/ProfileDocument.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>

namespace {

// The document itself: what it serialises to parses to a document that serialises the same.
void CheckDocumentRoundTrip(const QString& path) {
  const std::optional<ProfileDocument> document = ProfileDocument::Read(path);
  FUZZ_CHECK(document.has_value());
  const QByteArray once = document->Serialise();
  const QString copy = fuzz::WriteInput("document-copy.ini", reinterpret_cast<const uint8_t*>(once.constData()),
                                        size_t(once.size()));
  const std::optional<ProfileDocument> again = ProfileDocument::Read(copy);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->Serialise() == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString input = fuzz::WriteInput("input.ini", data, size);
  CheckDocumentRoundTrip(input);

  AppSettings read;
  FUZZ_CHECK(ReadSettingsFile(input, &read));
  const QString first = fuzz::PrivateDir() + "/first.ini";
  WriteSettingsFile(first, read);
  AppSettings reread;
  FUZZ_CHECK(ReadSettingsFile(first, &reread));
  const QString second = fuzz::PrivateDir() + "/second.ini";
  WriteSettingsFile(second, reread);
  FUZZ_CHECK(fuzz::ReadWhole(first) == fuzz::ReadWhole(second));
  return 0;
}

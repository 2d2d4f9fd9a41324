// The registry key reader: any key file reads without harm, and a value it answers for is one
// the file holds.
#include "platform/registry/Registry.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();  // for the private registry folder in the environment
  fuzz::WriteInput("registry/HKEY_LOCAL_MACHINE/Software/Fuzz.reg", data, size);
  const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
  QStringList names = {"Value", "", "=", "Path"};
  // The names the file itself declares, as a caller that knows them would ask.
  for (const QString& line : text.split('\n').mid(0, 8)) names << line.section('=', 0, 0);
  for (const QString& name : names) {
    const std::optional<QString> value = RegistryReadString(RegistryRoot::LocalMachine, "Software\\Fuzz", name);
    if (value) FUZZ_CHECK(value->isEmpty() || text.contains(*value));
  }
  return 0;
}

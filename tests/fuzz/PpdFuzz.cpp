// The PPD reader of the driver: whatever PPD a queue serves, the papers, sources, defaults,
// page geometry and job options come out without harm, and every paper the driver lists can
// be chosen. A device mode handed in from outside (the input's tail) merges without harm.
#include "platform/spooler/PpdDriver.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

namespace {

std::vector<char> ZeroedDevMode() { return std::vector<char>(size_t(kDevModeSize), 0); }

DEVMODEW* AsDevMode(std::vector<char>& buffer) { return reinterpret_cast<DEVMODEW*>(buffer.data()); }

void ChooseEveryPaper(const PpdDriver& driver, DEVMODEW* devMode) {
  for (const Paper& paper : driver.Papers(devMode)) {
    FUZZ_CHECK(driver.FindPaper(paper.id, devMode).has_value());
    if (driver.SelectPaper(devMode, paper.id, 2100, 2970)) {
      PageGeometry page;
      driver.Geometry(devMode, &page);
    }
  }
  for (const PaperSource& source : driver.Sources()) driver.SelectSource(devMode, source.id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();  // for the private home of the forms file
  std::unique_ptr<QueuePpd> ppd = QueuePpd::Parse(fuzz::Bytes(data, size));
  if (!ppd) return 0;
  const std::unique_ptr<PpdDriver> driver = PpdDriver::ForPpd("fuzz", std::move(ppd));
  driver->DriverName();
  driver->DriverVersion();
  driver->Resolution();
  if (driver->HasCustomSize()) {
    driver->CustomMinimum();
    driver->CustomMaximum();
  }
  std::vector<char> defaults = ZeroedDevMode();
  driver->FillDefaults(AsDevMode(defaults));
  driver->Mark(AsDevMode(defaults));
  PageGeometry page;
  driver->Geometry(AsDevMode(defaults), &page);
  driver->JobOptionsOf(AsDevMode(defaults));
  ChooseEveryPaper(*driver, AsDevMode(defaults));

  if (size >= size_t(kDevModeSize)) {
    std::vector<char> foreign = ZeroedDevMode();
    std::memcpy(foreign.data(), data + size - size_t(kDevModeSize), size_t(kDevModeSize));
    driver->Merge(AsDevMode(defaults), AsDevMode(foreign));
    driver->JobOptionsOf(AsDevMode(defaults));
  }
  return 0;
}

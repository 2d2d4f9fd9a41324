// The dialog-template reader of the resource layer: any form text makes a widget or nothing,
// and the controls looked up by number in it are found without harm.
#include "platform/resources/ResourceWidgets.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QWidget>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const std::unique_ptr<QWidget> widget(CreateFromForm(fuzz::Bytes(data, size), nullptr));
  if (widget) {
    for (int id : {1, 2, 1000, 1001}) FindControl(widget.get(), id);
  }
  return 0;
}

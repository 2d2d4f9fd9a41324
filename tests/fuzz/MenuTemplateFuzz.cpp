// The menu-script reader of the resource layer: any script parses without harm and its nodes
// make Qt menus holding one action per item and separator.
#include "platform/resources/MenuTemplate.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QMenu>
#include <QMenuBar>

namespace {

int CountActions(const std::vector<MenuNode>& nodes) {
  int count = 0;
  for (const MenuNode& node : nodes) count += 1 + CountActions(node.children);
  return count;
}

int CountMenuActions(const QWidget* widget) {
  int count = 0;
  for (const QAction* action : widget->actions()) {
    ++count;
    if (action->menu()) count += CountMenuActions(action->menu());
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const std::vector<MenuNode> popups = ParseMenuTemplate(fuzz::Bytes(data, size));
  for (const MenuNode& popup : popups) FUZZ_CHECK(popup.kind == MenuNode::Kind::Popup);
  QMenuBar bar;
  FillMenuBar(&bar, popups);
  FUZZ_CHECK(CountMenuActions(&bar) == CountActions(popups));
  return 0;
}

// The menu-script reader of the resource layer: any script parses without harm and its popups
// make Qt menus holding one action per popup, item and separator.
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
  const std::vector<MenuNode> nodes = ParseMenuTemplate(fuzz::Bytes(data, size));
  // A menu bar holds popups only; an item or separator at the top level is left out of it.
  std::vector<MenuNode> popups;
  for (const MenuNode& node : nodes) {
    if (node.kind == MenuNode::Kind::Popup) popups.push_back(node);
  }
  QMenuBar bar;
  FillMenuBar(&bar, nodes);
  FUZZ_CHECK(CountMenuActions(&bar) == CountActions(popups));
  return 0;
}

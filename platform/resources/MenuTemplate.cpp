/*
 * Turns a menu script into a tree of nodes, and the tree into Qt menus. The script is first cut
 * into lines with a depth, then read by recursive descent over one shared position, a popup taking
 * the deeper lines after it as its children. Parsing is all or nothing: one bad line empties the
 * whole result.
 */
#include "platform/resources/MenuTemplate.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace {

struct Line {
  int depth = 0;
  QString body;
};

std::vector<Line> SplitLines(const QByteArray& script) {
  std::vector<Line> lines;
  for (const QString& raw : QString::fromUtf8(script).split('\n')) {
    QString text = raw;
    text.remove('\r');
    const QString body = text.trimmed();
    if (body.isEmpty() || body.startsWith('#')) continue;
    int spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ') ++spaces;
    // Odd indents round down: three spaces give depth 1, as two do. Tabs do not count.
    lines.push_back({spaces / 2, body});
  }
  return lines;
}

bool ParseNode(const QString& body, MenuNode& node) {
  if (body == "separator") {
    node.kind = MenuNode::Kind::Separator;
    return true;
  }
  if (body.startsWith("popup ")) {
    node.kind = MenuNode::Kind::Popup;
    node.text = body.mid(6).trimmed();
    return true;
  }
  if (!body.startsWith("item ")) return false;
  // For `item 101 &Open | Ctrl+O` the id is 101, the text "&Open" and the shortcut "Ctrl+O".
  const QString rest = body.mid(5).trimmed();
  const qsizetype space = rest.indexOf(' ');
  bool ok = false;
  node.kind = MenuNode::Kind::Item;
  node.commandId = rest.left(space).toInt(&ok);
  // Without a space left() returns the whole rest, so a lone number converts well; the second test
  // refuses such an item for having no text.
  if (!ok || space < 0) return false;
  const QString label = rest.mid(space + 1);
  // The last bar splits off the shortcut, so the text may contain " | " itself when a shortcut
  // follows.
  const qsizetype bar = label.lastIndexOf(" | ");
  node.text = (bar < 0 ? label : label.left(bar)).trimmed();
  node.shortcut = bar < 0 ? QString() : label.mid(bar + 3).trimmed();
  return true;
}

// Reads the nodes at `depth` starting at `pos`; children are the following deeper lines.
bool ParseLevel(const std::vector<Line>& lines, size_t& pos, int depth, std::vector<MenuNode>& out) {
  while (pos < lines.size() && lines[pos].depth >= depth) {
    // A deeper line here has no popup to own it: it follows an item or a separator, or skips a
    // level.
    if (lines[pos].depth > depth) return false;
    MenuNode node;
    if (!ParseNode(lines[pos].body, node)) return false;
    // Moves on before the recursion, so that the children start at the line after their popup.
    ++pos;
    if (node.kind == MenuNode::Kind::Popup && !ParseLevel(lines, pos, depth + 1, node.children)) return false;
    out.push_back(std::move(node));
  }
  return true;
}

}  // namespace

std::vector<MenuNode> ParseMenuTemplate(const QByteArray& script) {
  const std::vector<Line> lines = SplitLines(script);
  std::vector<MenuNode> nodes;
  size_t pos = 0;
  if (!ParseLevel(lines, pos, 0, nodes) || pos != lines.size()) return {};
  return nodes;
}

void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes) {
  for (const MenuNode& node : nodes) {
    switch (node.kind) {
      case MenuNode::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuNode::Kind::Popup:
        FillMenu(menu->addMenu(node.text), node.children);
        break;
      case MenuNode::Kind::Item: {
        QAction* action = menu->addAction(node.text);
        action->setData(node.commandId);
        if (!node.shortcut.isEmpty()) action->setShortcut(QKeySequence(node.shortcut));
        break;
      }
    }
  }
}

void FillMenuBar(QMenuBar* bar, const std::vector<MenuNode>& popups) {
  for (const MenuNode& popup : popups) {
    // Items and separators at the top level are skipped.
    if (popup.kind == MenuNode::Kind::Popup) FillMenu(bar->addMenu(popup.text), popup.children);
  }
}

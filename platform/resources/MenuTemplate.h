#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

// A menu resource as the library stores it: one item per line, nesting by two spaces of indent.
//   popup <text>
//   item <command id> <text>[ | <shortcut>]
//   separator
// Texts use "&" for the mnemonic; the shortcut is a key sequence in Qt's portable form
// ("Ctrl+O") and becomes the command's accelerator.
struct MenuNode {
  enum class Kind { Popup, Item, Separator };
  Kind kind = Kind::Item;
  int commandId = 0;
  QString text;
  QString shortcut;
  std::vector<MenuNode> children;
};

// The top-level popups of the menu; empty for an empty or malformed script.
std::vector<MenuNode> ParseMenuTemplate(const QByteArray& script);

// Qt menus of the parsed nodes. Each action carries its command id as data() and, when the
// node has one, its shortcut. The menus are owned by `parent`.
void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes);
void FillMenuBar(QMenuBar* bar, const std::vector<MenuNode>& popups);

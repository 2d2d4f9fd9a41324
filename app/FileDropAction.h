#pragma once

#include <Qt>

// How dropped files are taken: as copies, or else as links, never moved. A source that honours
// a move deletes its originals once the drop is done, and the program only reads them.
// IgnoreAction when the source offers neither.
inline Qt::DropAction FileDropAction(Qt::DropActions possible) {
  if (possible & Qt::CopyAction) return Qt::CopyAction;
  if (possible & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

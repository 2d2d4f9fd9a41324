#pragma once

#include <Qt>

// What a drop target takes from the actions a drag source offers: a copy first, a link where no
// copy is offered, and never a move (IgnoreAction: the drop is refused).
struct DropActionCase {
  Qt::DropActions offered;
  Qt::DropAction taken;
};

inline constexpr DropActionCase kDropActionCases[] = {{Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
                                                      {Qt::MoveAction | Qt::LinkAction, Qt::LinkAction},
                                                      {Qt::MoveAction, Qt::IgnoreAction}};

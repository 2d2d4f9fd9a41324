#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>

// A toolbar resource as the library stores it, one statement per line ("#" starts a comment):
//   size <width> <height>     the size of each button picture
//   bitmap <id>               the strip of button pictures, left to right (magenta transparent)
//   button <command id>       one button, in order
struct ToolbarTemplate {
  QSize pictureSize;
  int bitmapId = 0;
  QList<int> commands;
};

// Nothing for an empty or malformed script.
std::optional<ToolbarTemplate> ParseToolbarTemplate(const QByteArray& script);

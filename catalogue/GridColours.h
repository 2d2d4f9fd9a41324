#pragma once

#include <QRgb>

// The colours of the thumbnail grid. The work list is drawn dark, the folder list light; a
// selected cell is grey in both.
struct CellColours {
  QRgb fill;
  QRgb outerFrame;
  QRgb innerFrame;
  QRgb caption;  // caption text and the rule under it
  QRgb shadow[3];
};

QRgb GridBackground(int viewMode);
CellColours CellColoursFor(int viewMode, bool selected);

inline constexpr QRgb kFocusFrameColour = qRgb(231, 201, 1);
inline constexpr int kFocusFrameWidth = 2;
inline constexpr QRgb kPlaceholderFill = qRgb(128, 128, 128);
inline constexpr QRgb kPlaceholderLines = qRgb(255, 255, 255);
// The empty work list's hint.
inline constexpr QRgb kHintTextColour = qRgb(255, 255, 255);

/*
 * Picks the grid's colours from the view mode and the selected state. Both lookups compare the
 * mode with kWorkListMode alone, so any other value gets the light folder colours.
 */
#include "catalogue/GridColours.h"

#include "catalogue/CatalogueContext.h"

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

constexpr CellColours kSelected{qRgb(155, 155, 155), qRgb(20, 27, 37), qRgb(81, 81, 81), kBlack,
                                {qRgb(84, 84, 84), qRgb(125, 125, 125), qRgb(145, 145, 145)}};
constexpr CellColours kWorkListUnselected{qRgb(88, 88, 88), qRgb(20, 27, 37), qRgb(81, 81, 81), kWhite,
                                          {qRgb(63, 63, 63), qRgb(75, 75, 75), qRgb(84, 84, 84)}};
constexpr CellColours kFolderUnselected{kWhite, kWhite, kWhite, kBlack,
                                        {qRgb(159, 159, 159), qRgb(217, 217, 217), qRgb(235, 235, 235)}};

}  // namespace

QRgb GridBackground(int viewMode) { return viewMode == kWorkListMode ? qRgb(51, 51, 51) : kWhite; }

CellColours CellColoursFor(int viewMode, bool selected) {
  // Selection is tested before the mode, so a selected cell looks the same in both views.
  if (selected) return kSelected;
  return viewMode == kWorkListMode ? kWorkListUnselected : kFolderUnselected;
}

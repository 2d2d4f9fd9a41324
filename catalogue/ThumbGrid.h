#pragma once

#include "catalogue/CaptionCache.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/ThumbItem.h"
#include "catalogue/ThumbList.h"

#include <QImage>
#include <QRegion>

#include <optional>
#include <unordered_map>

class GridSurface;
class ImageAccess;
class MemoryDC;

// The thumbnail grid of the current list: where each visible item's cell lies, how its thumbnail
// is made once from the image file, and how cells, thumbnails and shadows are drawn into the
// view's back buffer. Cells are in content coordinates; drawing subtracts the scroll position.
//
// Thumbnails are decoded only by RenderThumbnail or made ahead for AdoptThumbnail; every redraw copies the item's thumbnail
// context. Without a surface (no view) nothing is drawn and every operation answers as for no
// work done.
class CThumbGrid {
 public:
  CThumbGrid(CThumbList& list, const CatalogueContext& context, ImageAccess& imageAccess);

  void SetSurface(GridSurface* surface) { surface_ = surface; }

  // Gives every visible item its cell, row by row; FALSE when the list has no visible item.
  BOOL AssignCells();
  void PlaceThumbnail(CThumbItem& item);
  // 0 drawn, 2 every decoder failed and the grey placeholder was made (the item's decoder code
  // becomes 0), 1 no view.
  int RenderThumbnail(CThumbItem& item);
  // As RenderThumbnail, for an item that had no thumbnail and has now been measured, placed and
  // given its pixels (none when no decoder drew it) by the loading run.
  int CompleteThumbnail(CThumbItem& item);
  // The same with the measured picture and the pixels of `made`, a copy of the item the loading
  // run's workers made them for; `made` is left without them.
  int AdoptThumbnail(CThumbItem& item, CThumbItem& made);
  // Copies the thumbnail of the item, or of every visible item, into the back buffer with the
  // item's quarter turns, then its shadow.
  void DrawThumbnails(CThumbItem* item);
  // Fill, frames, markers, caption and shadow of one cell; `excludeThumb` leaves the thumbnail's
  // pixels alone, `noInvalidate` leaves the screen to the caller.
  BOOL DrawCell(CThumbItem& item, BOOL excludeThumb, BOOL noInvalidate);
  BOOL DrawAllCells(BOOL excludeThumb);
  // Scrolls so that the item's cell is wholly visible and clears the back buffer for the
  // caller's redraw; FALSE when it was visible already.
  BOOL ScrollIntoView(const CThumbItem& item);

  // The back buffer was painted over: no cell shows what it last drew.
  void ForgetDrawnCells() { drawn_.clear(); }

  // Drawing below is limited to this region of the view (none: the whole back buffer), so that
  // a scroll redraws only the strip it uncovered.
  void LimitDrawingTo(std::optional<QRegion> region) { limit_ = std::move(region); }

 private:
  int ThumbMode() const { return context_.settings->thumbnailSize; }
  int ViewMode() const { return *context_.viewMode; }
  int Columns() const { return *context_.gridColumns; }
  MemoryDC* Target() const;
  // Device pixels per logical pixel of the screen the view is on.
  qreal DeviceRatio() const;
  RECT CellInView(const CThumbItem& item) const;
  RECT ThumbInView(const CThumbItem& item) const;
  // Whether the cell can show anything in the limited part of the view.
  bool CellIsExposed(const CThumbItem& item) const;
  void SelectClip(MemoryDC& dc, const QRegion& region) const;
  void CopyThumbnail(MemoryDC& dc, CThumbItem& item);
  void DrawShadowOf(MemoryDC& dc, const CThumbItem& item);
  void DrawMarkers(MemoryDC& dc, const CThumbItem& item, const RECT& cell);
  int FinishThumbnail(CThumbItem& item, bool drawn);
  void MakePlaceholder(CThumbItem& item);
  const QImage& Marker(int bitmapId);

  // Everything a cell's pixels around its thumbnail depend on.
  struct CellLook {
    RECT cellRect, thumbRect;
    int32_t selected, focused, appliedEdits, quarterTurns;
    uint16_t decoderCode;
    bool hasThumbnail;
    QString fileName;
    int32_t sizeKiB;
    int64_t lastWriteTime;
    int viewMode, thumbMode;
    bool operator==(const CellLook&) const = default;
  };
  CellLook LookOf(const CThumbItem& item) const;
  // What DrawCell drew around each thumbnail, for the cells whose pixels still show it whole.
  void RememberDrawn(const CThumbItem& item);
  bool ShowsCurrentLook(const CThumbItem& item) const;

  CThumbList& list_;
  CatalogueContext context_;
  ImageAccess& imageAccess_;
  GridSurface* surface_ = nullptr;
  std::optional<QRegion> limit_;
  std::unordered_map<const CThumbItem*, CellLook> drawn_;
  CaptionCache captions_;
  QImage turnedMarker_;
  QImage correctedMarker_;
};

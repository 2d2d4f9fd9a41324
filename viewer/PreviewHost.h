#pragma once

class CThumbList;
class QWidget;
struct CThumbItem;

// What the preview asks of the main window it was opened from.
class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // The image list the preview shows and steps through; null without a document.
  virtual CThumbList* PreviewImages() = 0;
  // Draws the item's thumbnail again (turned, corrected or not, or as unreadable) and repaints
  // its cell in the grid.
  virtual void RefreshItemThumbnail(CThumbItem& item) = 0;
  // Whether the shown image can be printed: a printer of the maker is in use and printing is
  // there to take it.
  virtual bool CanPrintSingleImage() const = 0;
  // Prints the one image through the print configuration dialog.
  virtual void PrintSingleImage(CThumbItem& item, QWidget* parent) = 0;
  virtual bool CanShowImageInformation() const = 0;
  virtual void ShowImageInformation(CThumbItem& item, QWidget* parent) = 0;
  // The main window's help command.
  virtual void RunHelpCommand() = 0;
};

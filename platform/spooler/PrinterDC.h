#pragma once

// A printer device context: one page of the paper in the device mode, at the PPD's resolution,
// recorded as a PDF with cairo and handed to the queue as one CUPS job. Device coordinates
// start at the printable area's top-left corner, as on every printer.

#include "platform/gdi/DeviceContext.h"
#include "platform/spooler/SpoolerTypes.h"

#include <QString>

#include <memory>

inline constexpr int MM_TEXT = 1;
inline constexpr int SP_ERROR = -1;

class PrinterDC : public DeviceContext {
 public:
  ~PrinterDC() override;  // a document still open is aborted

  int GetDeviceCaps(int index) const override;
  // Pictures without a profile of their own are in the page's sRGB.
  void StretchImage(const QImage& image, const RECT& source, const RECT& dest, StretchMode mode) override;
  // The turn is part of the page's transform: no turned copy of the picture is made.
  void StretchTurnedImage(const QImage& stored, PictureTransform transform, const RECT& dest, StretchMode mode) override;
  // The picture keeps its own colours on the page (PageColours.h): nothing is converted to sRGB.
  void StretchTurnedPicture(const QImage& stored, const IccProfile& profile, PictureTransform transform,
                            const RECT& dest, StretchMode mode) override;
  // The PDF embeds the JPEG file as it is (no decoding, no re-encoding), with `profile` as its
  // colour space; the turn is part of the page's transform. Only baseline or progressive JPEGs
  // of one or three components are taken, and none when the page is converted to the printer's
  // profile.
  bool PlaceJpeg(const QByteArray& jpeg, const IccProfile& profile, PictureTransform transform,
                 const RECT& dest) override;
  void FillRect(const RECT& rect, QRgb colour) override;

  // Device pixels are the only mapping; answers the previous mode, 0 for any other mode.
  int SetMapMode(int mode);

  // Pictures are drawn in the page's colours (PageColours.h). StartDoc answers the job id
  // (SP_ERROR when the queue refuses the job, the page file cannot be made or the printer
  // profile chosen for the page cannot be read); the others answer a positive value on success, SP_ERROR otherwise.
  // EndDoc submits the page, or fails and submits nothing when a drawing could not be
  // recorded; AbortDoc submits nothing. LastError() tells why a call failed.
  int StartDoc(const QString& docName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  DWORD LastError() const { return lastError_; }
  // The scheduler's reason when it refused the job or its page; empty otherwise.
  const QString& LastErrorText() const { return lastErrorText_; }

 private:
  friend std::unique_ptr<PrinterDC> CreateDCW(const QString&, const QString&, const QString&, const DEVMODEW*);
  struct State;
  explicit PrinterDC(std::unique_ptr<State> state);
  int Fail(DWORD error);
  void BeginDeviceDrawing();
  // Device drawing clipped to `dest`, with a picture of `width` x `height` pixels spanning it.
  void BeginPictureDrawing(const RECT& dest, int width, int height);

  std::unique_ptr<State> state_;
  DWORD lastError_ = ERROR_SUCCESS;
  QString lastErrorText_;
};

// Null when the queue, its PPD or the device mode's paper cannot be had, or when the device
// mode was made for another printer. A null device mode prints with the queue's defaults. A
// non-empty `driver` must be the queue's driver name.
std::unique_ptr<PrinterDC> CreateDCW(const QString& driver, const QString& device, const QString& port,
                                     const DEVMODEW* devMode);

/*
 * Ties one start of GDI+ to each decoder's lifetime and supplies the answers for operations a
 * decoder does not override.
 */
#include "imaging/ImageDecoder.h"

#include "platform/gdiplus/GdiplusTypes.h"

ImageDecoder::ImageDecoder() { GdiplusStartup(&gdiplusToken_, GdiplusStartupInput{}); }

// Copying is deleted, so no two decoders shut down the same token.
ImageDecoder::~ImageDecoder() { GdiplusShutdown(gdiplusToken_); }

int32_t ImageDecoder::GetPageCount(const QString&) { return 1; }
BOOL ImageDecoder::Draw(DrawRequest) { return FALSE; }
BOOL ImageDecoder::Print(DrawRequest) { return FALSE; }
RECT ImageDecoder::GetPhysicalSize(const QString&, int32_t) { return {}; }
SIZE ImageDecoder::GetPixelSize(const QString&, int32_t) { return {}; }

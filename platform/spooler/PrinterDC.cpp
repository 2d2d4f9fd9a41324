#include "platform/spooler/PrinterDC.h"

#include "platform/base/NativeName.h"
#include "platform/pdf/PictureColours.h"
#include "platform/spooler/CupsJob.h"
#include "platform/spooler/PageColours.h"
#include "platform/spooler/PixelLender.h"
#include "platform/spooler/PpdDriver.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// A picture drawn on the page. cairo reads its pixels (or its JPEG bytes) only when the PDF is
// finished, so the picture is kept, unconverted where possible, until then. cairo refuses
// surfaces beyond 32,767 pixels a side, so a larger picture is laid in as tiles over its own
// pixels.
struct PlacedPicture {
  QImage pixels;
  QByteArray jpeg;
  struct Tile {
    QRect area;  // in the picture's pixels
    cairo_surface_t* surface = nullptr;
  };
  std::vector<Tile> tiles;
};

constexpr int kTileSide = 16384;

cairo_format_t FormatOf(const QImage& pixels) {
  return pixels.format() == QImage::Format_RGB32 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
}

// cairo only reads the pixels; the picture keeps them alive until the PDF is finished.
cairo_surface_t* SurfaceOver(const QImage& pixels, const QRect& area) {
  const uchar* first = pixels.constBits() + area.y() * pixels.bytesPerLine() + area.x() * 4;
  return cairo_image_surface_create_for_data(const_cast<uchar*>(first), FormatOf(pixels), area.width(),
                                             area.height(), static_cast<int>(pixels.bytesPerLine()));
}

// The tiles covering `needed` of the picture's pixels.
std::vector<PlacedPicture::Tile> TilesOver(const QImage& pixels, const QRect& needed) {
  std::vector<PlacedPicture::Tile> tiles;
  const QRect wanted = needed & pixels.rect();
  for (int y = wanted.top() / kTileSide * kTileSide; y <= wanted.bottom(); y += kTileSide)
    for (int x = wanted.left() / kTileSide * kTileSide; x <= wanted.right(); x += kTileSide) {
      const QRect area = QRect(x, y, kTileSide, kTileSide) & pixels.rect();
      tiles.push_back({area, SurfaceOver(pixels, area)});
    }
  return tiles;
}

// `image` is already in the page's colours.
PlacedPicture PixelPicture(QImage image, const QRect& needed) {
  PlacedPicture picture;
  const bool usable = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
  picture.pixels = usable ? std::move(image)
                          : std::move(image).convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                                      : QImage::Format_RGB32);
  picture.tiles = TilesOver(picture.pixels, needed);
  return picture;
}

// The PDF embeds the JPEG's own bytes and never reads the surface's pixels. A one-pixel stand-in
// carries them, so cairo's copy-on-write snapshot of the surface, made when it is released, costs
// a pixel instead of a second copy of the whole picture.
PlacedPicture JpegPicture(const QByteArray& jpeg) {
  PlacedPicture picture;
  picture.pixels = QImage(1, 1, QImage::Format_RGB32);
  picture.pixels.fill(qRgb(128, 128, 128));
  picture.jpeg = jpeg;
  cairo_surface_t* surface = SurfaceOver(picture.pixels, picture.pixels.rect());
  // Without the bytes attached the page would print the grey stand-in: no tile, so the caller
  // draws the decoded picture instead.
  if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG,
                                  reinterpret_cast<const unsigned char*>(picture.jpeg.constData()),
                                  static_cast<unsigned long>(picture.jpeg.size()), nullptr,
                                  nullptr) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return picture;
  }
  picture.tiles.push_back({picture.pixels.rect(), surface});
  return picture;
}

struct JpegFrame {
  QSize size;
  int components = 0;
};

// The pixel size and colour components of a JPEG's frame, read from its start-of-frame marker;
// an empty size when the file is not a JPEG a PDF reader takes as it is (baseline, extended or
// progressive Huffman coding, one or three components).
JpegFrame JpegFrameOf(const QByteArray& jpeg) {
  const auto byte = [&](qsizetype at) { return at < jpeg.size() ? static_cast<uint8_t>(jpeg[at]) : 0u; };
  const auto word = [&](qsizetype at) { return byte(at) << 8 | byte(at + 1); };
  if (byte(0) != 0xFF || byte(1) != 0xD8) return {};
  qsizetype at = 2;
  while (at + 4 <= jpeg.size()) {
    if (byte(at) != 0xFF) return {};
    const unsigned marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      const int components = static_cast<int>(byte(at + 9));
      if (components != 1 && components != 3) return {};
      const QSize size(static_cast<int>(word(at + 7)), static_cast<int>(word(at + 5)));
      return size.isEmpty() ? JpegFrame{} : JpegFrame{size, components};
    }
    // Any other start of frame (lossless, arithmetic coding), or the scan before a frame.
    if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) || marker == 0xDA)
      return {};
    at += 2 + word(at + 2);
  }
  return {};
}

// Maps a picture of `stored` pixels, as `transform` shows it, onto the shown picture's pixel
// grid. Cairo applies the last step to the picture first: the mirror, then the turn.
void TurnPicture(cairo_t* cr, QSize stored, PictureTransform transform) {
  switch (transform.quarterTurns) {
    case 1: cairo_translate(cr, stored.height(), 0); break;
    case 2: cairo_translate(cr, stored.width(), stored.height()); break;
    case 3: cairo_translate(cr, 0, stored.width()); break;
    default: break;
  }
  cairo_rotate(cr, transform.quarterTurns * M_PI / 2);
  if (!transform.mirrored) return;
  cairo_translate(cr, stored.width(), 0);
  cairo_scale(cr, -1, 1);
}

// Paints one tile of a picture, in the picture's pixels: lent by `lender`, or without one as a
// surface (a JPEG's stand-in pixel, the one source cairo looks for the JPEG's bytes on). The
// pattern is made and released here: for a surface cairo refused, its cairo_set_source_surface
// and cairo_get_source allocate error patterns nobody frees. The context takes the error all the
// same, and the job fails at its end.
void PaintTile(cairo_t* cr, const PlacedPicture::Tile& tile, PixelLender* lender, cairo_filter_t filter, bool tiled) {
  cairo_save(cr);
  if (tiled) {
    cairo_rectangle(cr, tile.area.x(), tile.area.y(), tile.area.width(), tile.area.height());
    cairo_clip(cr);
  }
  cairo_pattern_t* pattern = lender ? lender->PatternOver(tile.surface, tile.area.width(), tile.area.height())
                                    : cairo_pattern_create_for_surface(tile.surface);
  cairo_matrix_t placement;
  cairo_matrix_init_translate(&placement, -tile.area.x(), -tile.area.y());
  cairo_pattern_set_matrix(pattern, &placement);
  cairo_pattern_set_filter(pattern, filter);
  // A tile's filtering reads on past its edge into the same picture, not into nothing.
  if (tiled) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_paint(cr);
  cairo_restore(cr);
}

QString MakePageFile() {
  QByteArray path = QDir::tempPath().toLocal8Bit() + "/pictavo-page-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return QString::fromLocal8Bit(path);
}

}  // namespace

struct PrinterDC::State {
  QString queue;
  JobOptions jobOptions;
  PageGeometry page;
  PageColours colours;
  // A picture whose colours could not be converted is missing from the page: it is not printed.
  bool pictureLost = false;
  std::unique_ptr<CupsJob> job;
  QString pagePath;
  cairo_surface_t* pdf = nullptr;
  cairo_t* cairo = nullptr;
  bool pageOpen = false;
  PixelLender lender;
  std::vector<PlacedPicture> pictures;

  double Pixels(double points) const { return points * page.dpi / 72.0; }
  int Device(double points) const { return static_cast<int>(std::lround(Pixels(points))); }
  // The printable area is the paper less its margins, each rounded to whole device pixels.
  int HorzRes() const { return Device(page.width) - Device(page.left) - Device(page.right); }
  int VertRes() const { return Device(page.length) - Device(page.top) - Device(page.bottom); }

  // `pixels` in the page's colours; a null image, and the page marked as missing a picture,
  // when they cannot be converted.
  QImage InPageColours(const QImage& pixels, const IccProfile& profile) {
    QImage converted = colours.InPageColours(pixels, profile);
    pictureLost |= converted.isNull();
    return converted;
  }

  // Paints a picture of pixels onto the picture drawing begun, ends that drawing, and keeps the
  // picture until the PDF is finished.
  void PaintPixels(PlacedPicture picture, StretchMode mode) {
    const bool tiled = picture.tiles.size() > 1;
    const cairo_filter_t filter = mode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_FAST;
    for (const PlacedPicture::Tile& tile : picture.tiles) PaintTile(cairo, tile, &lender, filter, tiled);
    cairo_restore(cairo);
    pictures.push_back(std::move(picture));
  }

  void ReleasePage() {
    if (cairo) cairo_destroy(cairo);
    if (pdf) cairo_surface_destroy(pdf);
    cairo = nullptr;
    pdf = nullptr;
    lender.FreeForgottenCopies();
    for (PlacedPicture& picture : pictures)
      for (PlacedPicture::Tile& tile : picture.tiles) cairo_surface_destroy(tile.surface);
    pictures.clear();
    if (!pagePath.isEmpty()) QFile::remove(pagePath);
    pagePath.clear();
    pageOpen = false;
  }
};

std::unique_ptr<PrinterDC> CreateDCW(const QString& driver, const QString& device, const QString& /*port*/,
                                     const DEVMODEW* devMode) {
  std::unique_ptr<PpdDriver> ppdDriver = PpdDriver::Open(device);
  if (!ppdDriver || (!driver.isEmpty() && driver != ppdDriver->DriverName())) return nullptr;
  if (devMode && !IsDevModeOf(devMode, device)) return nullptr;
  auto defaults = std::make_unique<char[]>(kDevModeSize);
  if (!devMode) {
    ppdDriver->FillDefaults(reinterpret_cast<DEVMODEW*>(defaults.get()));
    devMode = reinterpret_cast<const DEVMODEW*>(defaults.get());
  }
  auto state = std::make_unique<PrinterDC::State>();
  state->queue = device;
  state->jobOptions = ppdDriver->JobOptionsOf(devMode);
  if (!ppdDriver->Geometry(devMode, &state->page)) return nullptr;
  if (const std::optional<OutputColour> colour = OutputColourOf(*ppdDriver, devMode)) {
    state->colours = PageColours(*colour, LoadOutputProfile(*colour));
    // The page holds the printer's own values: CUPS's filters leave them as they are.
    state->jobOptions.append({QByteArray("cm-calibration"), QByteArray("true")});
  }
  return std::unique_ptr<PrinterDC>(new PrinterDC(std::move(state)));
}

PrinterDC::PrinterDC(std::unique_ptr<State> state) : state_(std::move(state)) {}

PrinterDC::~PrinterDC() {
  if (state_->job) AbortDoc();
}

int PrinterDC::GetDeviceCaps(int index) const {
  const PageGeometry& page = state_->page;
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return static_cast<int>(std::lround((page.width - page.left - page.right) * 25.4 / 72.0));
    case VERTSIZE: return static_cast<int>(std::lround((page.length - page.top - page.bottom) * 25.4 / 72.0));
    case HORZRES: return state_->HorzRes();
    case VERTRES: return state_->VertRes();
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return page.dpi;
    case PHYSICALWIDTH: return state_->Device(page.width);
    case PHYSICALHEIGHT: return state_->Device(page.length);
    case PHYSICALOFFSETX: return state_->Device(page.left);
    case PHYSICALOFFSETY: return state_->Device(page.top);
    default: return 0;
  }
}

int PrinterDC::SetMapMode(int mode) { return mode == MM_TEXT ? MM_TEXT : 0; }

int PrinterDC::Fail(DWORD error) {
  lastError_ = error;
  return SP_ERROR;
}

int PrinterDC::StartDoc(const QString& docName) {
  if (state_->job) return Fail(ERROR_INVALID_PARAMETER);
  // A chosen printer profile that cannot be read would print unconverted colours.
  if (!state_->colours.Usable()) return Fail(ERROR_FILE_NOT_FOUND);
  auto job = std::make_unique<CupsJob>(state_->queue, docName, state_->jobOptions);
  lastErrorText_ = job->Reason();
  if (job->Id() == 0) return Fail(ERROR_PRINTER_NOT_FOUND);
  state_->pagePath = MakePageFile();
  if (state_->pagePath.isEmpty()) {
    job->Cancel();
    return Fail(ERROR_INVALID_PARAMETER);
  }
  state_->pdf = cairo_pdf_surface_create(NativeName(state_->pagePath).constData(), state_->page.width,
                                         state_->page.length);
  state_->cairo = cairo_create(state_->pdf);
  if (cairo_status(state_->cairo) != CAIRO_STATUS_SUCCESS) {
    job->Cancel();
    state_->ReleasePage();
    return Fail(ERROR_INVALID_PARAMETER);
  }
  state_->job = std::move(job);
  lastError_ = ERROR_SUCCESS;
  return state_->job->Id();
}

int PrinterDC::StartPage() {
  if (!state_->job || state_->pageOpen) return Fail(ERROR_INVALID_PARAMETER);
  state_->pageOpen = true;
  return 1;
}

int PrinterDC::EndPage() {
  if (!state_->pageOpen) return Fail(ERROR_INVALID_PARAMETER);
  cairo_show_page(state_->cairo);
  state_->pageOpen = false;
  return 1;
}

int PrinterDC::EndDoc() {
  if (!state_->job) return Fail(ERROR_INVALID_PARAMETER);
  if (state_->pageOpen) EndPage();
  cairo_surface_finish(state_->pdf);
  // A drawing cairo refused (out of memory, say) leaves the context in
  // error and the page without that drawing: such a page is not printed.
  const bool drawn = !state_->pictureLost && cairo_status(state_->cairo) == CAIRO_STATUS_SUCCESS &&
                     cairo_surface_status(state_->pdf) == CAIRO_STATUS_SUCCESS;
  const QString declaredPath = drawn ? MakePageFile() : QString();
  const bool written = !declaredPath.isEmpty() &&
                       DeclarePictureColours(state_->pagePath, declaredPath, state_->colours.Declaration());
  const bool submitted = written && state_->job->Submit(declaredPath);
  if (!declaredPath.isEmpty()) QFile::remove(declaredPath);
  lastErrorText_ = state_->job->Reason();
  if (!written) state_->job->Cancel();
  state_->job.reset();
  state_->ReleasePage();
  return submitted ? 1 : Fail(ERROR_PRINTER_NOT_FOUND);
}

int PrinterDC::AbortDoc() {
  if (!state_->job) return Fail(ERROR_INVALID_PARAMETER);
  state_->job->Cancel();
  state_->job.reset();
  state_->ReleasePage();
  return 1;
}

// Device pixels on the page: the printable area's corner is the origin, exactly the whole
// number of pixels PHYSICALOFFSETX/Y says from the paper's corner, and nothing is drawn outside
// the printable area.
void PrinterDC::BeginDeviceDrawing() {
  cairo_t* cr = state_->cairo;
  cairo_save(cr);
  cairo_scale(cr, 72.0 / state_->page.dpi, 72.0 / state_->page.dpi);
  cairo_translate(cr, state_->Device(state_->page.left), state_->Device(state_->page.top));
  cairo_rectangle(cr, 0, 0, state_->HorzRes(), state_->VertRes());
  cairo_clip(cr);
}

void PrinterDC::BeginPictureDrawing(const RECT& dest, int width, int height) {
  cairo_t* cr = state_->cairo;
  BeginDeviceDrawing();
  cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
  cairo_clip(cr);
  cairo_translate(cr, dest.left, dest.top);
  cairo_scale(cr, static_cast<double>(dest.Width()) / width, static_cast<double>(dest.Height()) / height);
}

void PrinterDC::StretchImage(const QImage& image, const RECT& source, const RECT& dest, StretchMode mode) {
  if (!state_->pageOpen || image.isNull() || source.IsEmpty() || dest.IsEmpty()) return;
  const QRect needed(source.left, source.top, source.Width(), source.Height());
  QImage pixels = state_->InPageColours(image, OutputProfile());
  if (pixels.isNull()) return;
  BeginPictureDrawing(dest, source.Width(), source.Height());
  cairo_translate(state_->cairo, -source.left, -source.top);
  state_->PaintPixels(PixelPicture(std::move(pixels), needed), mode);
}

void PrinterDC::StretchTurnedImage(const QImage& stored, PictureTransform transform, const RECT& dest,
                                   StretchMode mode) {
  StretchTurnedPicture(stored, OutputProfile(), transform, dest, mode);
}

void PrinterDC::StretchTurnedPicture(const QImage& stored, const IccProfile& profile, PictureTransform transform,
                                     const RECT& dest, StretchMode mode) {
  if (!state_->pageOpen || stored.isNull() || dest.IsEmpty()) return;
  const PictureTransform shown = transform.Then(0);
  const QSize turned = shown.SwapsSides() ? stored.size().transposed() : stored.size();
  QImage pixels = state_->InPageColours(stored, profile);
  if (pixels.isNull()) return;
  BeginPictureDrawing(dest, turned.width(), turned.height());
  TurnPicture(state_->cairo, stored.size(), shown);
  const QRect whole = pixels.rect();
  state_->PaintPixels(PixelPicture(std::move(pixels), whole), mode);
}

bool PrinterDC::PlaceJpeg(const QByteArray& jpeg, const IccProfile& profile, PictureTransform transform,
                          const RECT& dest) {
  const JpegFrame frame = JpegFrameOf(jpeg);
  const QSize stored = frame.size;
  const int turns = transform.quarterTurns;
  if (!state_->pageOpen || stored.isEmpty() || dest.IsEmpty() || turns < 0 || turns > 3) return false;
  // Converted to the printer's profile, the picture goes in as pixels.
  if (state_->colours.ConvertsToPrinter()) return false;
  const bool fits = profile.Model() == ColourModel::Rgb || (frame.components == 1 && profile.Model() == ColourModel::Grey);
  if (!fits) return false;
  const QSize turned = transform.SwapsSides() ? stored.transposed() : stored;
  PlacedPicture picture = JpegPicture(jpeg);
  if (picture.tiles.empty()) return false;
  cairo_t* cr = state_->cairo;
  BeginPictureDrawing(dest, turned.width(), turned.height());
  TurnPicture(cr, stored, transform);
  // The stand-in pixel covers the whole picture.
  cairo_scale(cr, stored.width(), stored.height());
  PaintTile(cr, picture.tiles.front(), nullptr, CAIRO_FILTER_GOOD, false);
  cairo_restore(cr);
  state_->colours.AddJpeg(jpeg, frame.components, profile);
  state_->pictures.push_back(std::move(picture));
  return true;
}

void PrinterDC::FillRect(const RECT& rect, QRgb colour) {
  if (!state_->pageOpen || rect.IsEmpty()) return;
  cairo_t* cr = state_->cairo;
  BeginDeviceDrawing();
  cairo_set_source_rgb(cr, qRed(colour) / 255.0, qGreen(colour) / 255.0, qBlue(colour) / 255.0);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

#include "platform/gdiplus/GpBitmap.h"

#include "platform/base/DecodeBudget.h"
#include "platform/base/PictureFile.h"
#include "platform/base/RegularFile.h"
#include "platform/base/StatedResolution.h"
#include "platform/colour/ImageConversion.h"
#include "platform/colour/PictureProfile.h"
#include "platform/gdi/TurnedImage.h"
#include "platform/gdiplus/CmykPicture.h"
#include "platform/gdiplus/EightBitTiff.h"
#include "platform/gdiplus/GreyAlphaTiff.h"
#include "platform/gdiplus/PropertyItems.h"
#include "platform/lead/ReducedTiff.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <utility>

namespace {

// Dots per inch from a resolution item (a RATIONAL) in the unit its unit item gives (inches
// when there is none, as for every TIFF).
std::optional<double> ResolutionFromItems(const std::optional<PropertyItem>& resolution,
                                          const std::optional<PropertyItem>& unit) {
  if (!resolution || resolution->type != PropertyTagTypeRational || resolution->Length() < 8) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(resolution->value.constData());
  const uint32_t numerator = qFromLittleEndian<uint32_t>(bytes), denominator = qFromLittleEndian<uint32_t>(bytes + 4);
  if (denominator == 0) return std::nullopt;
  const int unitCode = unit && unit->Length() >= 2
                           ? qFromLittleEndian<uint16_t>(reinterpret_cast<const uchar*>(unit->value.constData()))
                           : stated_resolution::kUnitInch;
  return stated_resolution::DotsPerInch(double(numerator) / denominator, unitCode);
}

// A reader of the picture file opened as every engine opens one (platform/base/PictureFile.h):
// a FIFO, device or folder, or a JPEG past the segment budget, leaves it closed, and Qt never
// opens the path itself.
class FileReader {
 public:
  explicit FileReader(const QString& path, const QByteArray& format = {}) {
    if (picture_file::OpenInto(file_, path)) reader_.setDevice(&file_);
    if (!format.isEmpty()) reader_.setFormat(format);
  }
  bool IsOpen() const { return file_.isOpen(); }
  // Whether its pixels may be decoded: every segment of a JPEG within the budget.
  bool MayDecode() const {
    return IsOpen() && jpeg_segments::WithinBudget(file_.handle(), jpeg_segments::Reach::WholeStream);
  }
  QImageReader& operator*() { return reader_; }
  QImageReader* operator->() { return &reader_; }

 private:
  QFile file_;  // outlives the reader, which does not own it
  QImageReader reader_;
};

// The density of a JPEG's JFIF header, when it gives one in dots per inch or centimetre.
std::optional<std::pair<double, double>> JfifDensity(const QString& path) {
  QFile file;
  if (!regular_file::OpenInto(file, regular_file::Open(path))) return std::nullopt;
  const QByteArray head = file.read(stated_resolution::kJfifHeadBytes);
  return stated_resolution::JfifDotsPerInch(std::string_view(head.constData(), size_t(head.size())));
}

constexpr uint16_t kSeparated = 5;  // the TIFF photometric interpretation of CMYK

uint16_t FirstShortOf(const PropertyItem& item) {
  return item.Length() >= 2 ? qFromLittleEndian<uint16_t>(reinterpret_cast<const uchar*>(item.value.constData())) : 0;
}

ColourModel SamplesOf(QImage::Format decoded) {
  return decoded == QImage::Format_Grayscale8 || decoded == QImage::Format_Grayscale16 ? ColourModel::Grey
                                                                                      : ColourModel::Rgb;
}

// Transparent parts show white paper, on screen as on a print.
QImage OverWhite(const QImage& layer) {
  if (!layer.hasAlphaChannel()) return layer;
  QImage flat(layer.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, layer);
  return flat;
}

// The reader's own pixels and, when they are not already RGB32, the RGB32 copy made of them.
// JPEG is counted at its full size even when decoded at a reduced scale: the decoder still
// works through every block.
int64_t DecodedBytesPerPixel(QImage::Format decoded) {
  if (decoded == QImage::Format_Invalid) return 4;
  const bool final = decoded == QImage::Format_RGB32 || decoded == QImage::Format_ARGB32_Premultiplied;
  const int64_t own = std::max(1, QImage::toPixelFormat(decoded).bitsPerPixel() / 8);
  return final ? own : own + 4;
}

}  // namespace

std::unique_ptr<GpBitmap> GpBitmap::FromFile(const QString& path, bool colourManaged, GpStatus* status) {
  auto fail = [status](GpStatus code) {
    if (status) *status = code;
    return nullptr;
  };
  struct stat entry {};
  if (::stat(NativeName(path).constData(), &entry) != 0) return fail(FileNotFound);
  std::unique_ptr<GpBitmap> bitmap(new GpBitmap);
  bitmap->path_ = path;
  bitmap->colourManaged_ = colourManaged;
  FileReader reader(path);
  // Not a regular file, or a JPEG past the segment budget: no decoder reads it.
  if (!reader.IsOpen()) return fail(errno == EACCES || errno == EPERM ? Win32Error : UnknownImageFormat);
  reader->setDecideFormatFromContent(true);
  if (!reader->canRead()) return fail(UnknownImageFormat);
  bitmap->format_ = reader->format();
  if (!bitmap->ReadFrameHeader(*reader)) return fail(UnknownImageFormat);
  if (status) *status = Ok;
  return bitmap;
}

std::unique_ptr<GpBitmap> GpBitmap::FromPixels(QImage pixels, IccProfile profile) {
  if (pixels.isNull()) return nullptr;
  std::unique_ptr<GpBitmap> bitmap(new GpBitmap);
  bitmap->storedSize_ = pixels.size();
  bitmap->inMemory_ = std::move(pixels);
  bitmap->inMemoryProfile_ = std::move(profile);
  return bitmap;
}

// Size and resolution of the active frame, from `reader` standing at it, kept only when the
// frame is one the engine takes: a refused frame leaves the picture as it was. Resolution: a
// JPEG's JFIF density, else the resolution items, else the engine's 96 dpi default.
bool GpBitmap::ReadFrameHeader(QImageReader& reader) {
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return false;
  storedSize_ = size;
  decodedFormat_ = reader.imageFormat();
  greyAlphaTiff_ = format_ == "tiff" && MayBeGreyAlpha() && IsGreyAlphaTiff(path_, int(frame_));
  if (greyAlphaTiff_) decodedFormat_ = QImage::Format_ARGB32_Premultiplied;
  transparent_ = QImage::toPixelFormat(decodedFormat_).alphaUsage() == QPixelFormat::UsesAlpha;
  samples_ = SamplesOf(decodedFormat_);
  // Qt names no CMYK format: only the file tells. A TIFF page says it among the first page's
  // items, so libtiff opens only a page that may be one.
  const auto photometric = GetPropertyItem(262);
  const bool mayBeCmyk = format_ == "jpeg" || (format_ == "tiff" && (frame_ > 0 || !photometric ||
                                                                    FirstShortOf(*photometric) == kSeparated));
  if (colourManaged_ && mayBeCmyk && HoldsCmyk(path_, format_, int(frame_))) samples_ = ColourModel::Cmyk;
  const auto density = format_ == "jpeg" ? JfifDensity(path_) : std::nullopt;
  const auto items = stated_resolution::BothPlausible(ResolutionFromItems(GetPropertyItem(282), GetPropertyItem(296)),
                                                      ResolutionFromItems(GetPropertyItem(283), GetPropertyItem(296)));
  const auto stated = density ? density : items;
  xDpi_ = stated ? stated->first : stated_resolution::kUnstatedDpi;
  yDpi_ = stated ? stated->second : stated_resolution::kUnstatedDpi;
  return true;
}

// Only a page of two samples can be grey + alpha. The first page's count is among the
// property items, so libtiff opens the file only when the page may be one.
bool GpBitmap::MayBeGreyAlpha() const {
  if (frame_ > 0 || !GetPropertyItem(256)) return true;
  const auto samples = GetPropertyItem(277);
  return samples && samples->Length() >= 2 &&
         qFromLittleEndian<uint16_t>(reinterpret_cast<const uchar*>(samples->value.constData())) == 2;
}

uint32_t GpBitmap::Width() const {
  return uint32_t(transform_.SwapsSides() ? storedSize_.height() : storedSize_.width());
}

uint32_t GpBitmap::Height() const {
  return uint32_t(transform_.SwapsSides() ? storedSize_.width() : storedSize_.height());
}

// Counting pages walks the whole file, so it waits until someone asks.
QByteArray GpBitmap::OwnJpegBytes() const {
  if (format_ != "jpeg" || path_.isEmpty() || frame_ != 0) return {};
  // Within the budget that decoding it would have, and the file no larger than its pixels may be.
  if (!FitsDecodeBudget(storedSize_.width(), storedSize_.height(), 4)) return {};
  const QByteArray bytes = regular_file::ReadAll(path_, kMemoryBudgetBytes).value_or(QByteArray());
  // Its every segment within the budget, as for decoding it: the printer's decoder would read them.
  return jpeg_segments::WithinBudget(bytes) ? bytes : QByteArray();
}

uint32_t GpBitmap::FrameCount() const {
  if (!frameCount_) frameCount_ = path_.isEmpty() ? 1 : uint32_t(std::max(1, FileReader(path_, format_)->imageCount()));
  return *frameCount_;
}

GpStatus GpBitmap::SelectActiveFrame(uint32_t index) {
  if (index == frame_) return Ok;
  if (index >= FrameCount()) return InvalidParameter;
  FileReader reader(path_, format_);
  if (!reader.IsOpen() || !reader->jumpToImage(int(index))) return GenericError;
  const uint32_t previous = std::exchange(frame_, index);
  if (ReadFrameHeader(*reader)) return Ok;
  frame_ = previous;
  return GenericError;
}

// A flip after the turns so far is the same as a mirror before them with the turns reversed.
GpStatus GpBitmap::RotateFlip(RotateFlipType type) {
  if (type < RotateNoneFlipNone || type > Rotate270FlipX) return InvalidParameter;
  transform_ = transform_.Then(int(type) % 4);
  if (type >= RotateNoneFlipX) transform_ = {!transform_.mirrored, (4 - transform_.quarterTurns) % 4};
  return Ok;
}

const FileMetadata& GpBitmap::Metadata() const {
  if (!metadata_) metadata_ = path_.isEmpty() ? FileMetadata{} : ReadFileMetadata(path_);
  return *metadata_;
}

std::optional<PropertyItem> GpBitmap::GetPropertyItem(uint32_t tag) const {
  const auto found = Metadata().items.find(tag);
  if (found == Metadata().items.end()) return std::nullopt;
  return found->second;
}

std::optional<IccProfile> GpBitmap::FileProfile(ColourModel model) const {
  const auto profile = GetPropertyItem(kIccProfileTag), colourSpace = GetPropertyItem(40961);
  ColourTags tags;
  if (profile) tags.iccProfile = profile->value;
  if (colourSpace) tags.exifColourSpace = FirstShortOf(*colourSpace);
  tags.interopIndex = Metadata().interopIndex;
  return PictureProfile(tags, model);
}

IccProfile GpBitmap::ColourProfile() const {
  if (!inMemory_.isNull()) return inMemoryProfile_;
  if (!colourManaged_ || samples_ != ColourModel::Rgb) return IccProfile::Srgb();
  return FileProfile(ColourModel::Rgb).value_or(IccProfile::Srgb());
}

QByteArray GpBitmap::ExifThumbnail() const { return Metadata().exifThumbnail; }

QImage GpBitmap::Pixels(QSize atLeast) const { return OverWhite(Layer(atLeast)); }

QImage GpBitmap::Layer(QSize atLeast) const { return TurnedImage(UnturnedLayer(atLeast), transform_); }

QImage GpBitmap::UnturnedLayer(QSize atLeast) const {
  if (!inMemory_.isNull()) return inMemory_;
  return Decode(transform_.SwapsSides() ? atLeast.transposed() : atLeast);
}

// JPEG and TIFF are decoded reduced when the target is no more than half the picture's width
// and height: a quarter of its pixels or fewer.
QImage GpBitmap::Decode(QSize storedTarget) const {
  const bool reduce = storedTarget.isValid() && storedTarget.width() > 0 && storedTarget.height() > 0 &&
                      storedTarget.width() * 2 <= storedSize_.width() &&
                      storedTarget.height() * 2 <= storedSize_.height();
  // Qt's TIFF reader has no reduced reads: a TIFF shown at a small size is read from its
  // reduced-resolution levels or reduced while it streams.
  if (reduce && format_ == "tiff") return ReadTiffForSize(path_, int(frame_), storedTarget);
  // Masters are read into 8 bits as they stream, within a budget of their own.
  std::optional<QImage> eightBits;
  if (format_ == "tiff" && !greyAlphaTiff_) eightBits = ReadTiffInEightBits(path_, int(frame_));
  QImage pixels = eightBits ? *std::move(eightBits) : ReadFrame(reduce ? storedTarget : QSize());
  if (pixels.isNull()) return {};
  if (colourManaged_ && samples_ == ColourModel::Grey) {
    const IccProfile grey = FileProfile(ColourModel::Grey).value_or(IccProfile::Srgb());
    if (grey.Model() == ColourModel::Grey) pixels = ConvertedImage(pixels, grey, IccProfile::Srgb());
    if (pixels.isNull()) return {};
  }
  // Converted in place where the formats allow it: a second whole picture is what printing can least afford.
  const QImage::Format format = pixels.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  return std::move(pixels).convertToFormat(format);
}

// The active frame through Qt's reader, within the decode budget; JPEG at `scaledTo` when given.
QImage GpBitmap::ReadFrame(QSize scaledTo) const {
  if (!FitsDecodeBudget(storedSize_.width(), storedSize_.height(), DecodedBytesPerPixel(decodedFormat_))) return {};
  FileReader reader(path_, format_);
  if (!reader.MayDecode()) return {};
  if (samples_ == ColourModel::Cmyk)
    if (const auto cmyk = FileProfile(ColourModel::Cmyk))
      return ReadCmykAsSrgb(path_, format_, int(frame_), scaledTo, *cmyk);
  reader->setAutoTransform(false);
  if (frame_ > 0 && !reader->jumpToImage(int(frame_))) return {};
  if (scaledTo.isValid() && format_ == "jpeg") reader->setScaledSize(scaledTo);
  return greyAlphaTiff_ ? ReadGreyAlphaTiff(path_, int(frame_)) : reader->read();
}

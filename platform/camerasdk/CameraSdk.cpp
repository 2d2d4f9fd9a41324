/*
 * Serves pictures through opaque handles: a file stream leads to an image, which is queried,
 * rendered into a memory or bitmap stream, or converted into a second file stream opened for
 * writing. Initialise() must come first, since no object can be registered without a session;
 * Release() or the last Terminate() ends an object's life. One registry owns the objects, and its
 * mutex covers only looking up, adding and removing. The work on an object runs outside that lock,
 * so callers must not release a handle, or use one image from two threads, while a call on it is
 * running.
 */
#include "platform/camerasdk/CameraSdk.h"

#include "platform/base/RegularFile.h"
#include "platform/colour/JpegIccChunks.h"
#include "platform/colour/PictureProfile.h"
#include "platform/camerasdk/ConvertedFile.h"
#include "platform/camerasdk/EmbeddedPicture.h"
#include "platform/camerasdk/SdkObjects.h"

#include <QRect>

#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace camerasdk {

namespace {

// The live objects: a handle is valid exactly while it is in here.
struct Registry {
  // Held for every access to the two fields below.
  std::mutex mutex;
  // Initialise() calls not yet matched by a Terminate().
  int sessions = 0;
  // The key is the handle itself and the value owns the object, so erasing an entry destroys it.
  std::unordered_map<SdkObject*, std::unique_ptr<SdkObject>> objects;
};

// A local static is built on first use, and C++ makes that safe when several threads arrive at
// once.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Takes ownership in either case: when no session is open the object dies with the parameter and
// *handle is left as it was.
int32_t Register(std::unique_ptr<SdkObject> object, Handle* handle) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.sessions == 0) return kSdkNotInitialised;
  *handle = object.get();
  // std::move is only a cast here; get() has given the key before emplace takes the pointer over,
  // so the order of the arguments does not matter.
  registry.objects.emplace(object.get(), std::move(object));
  return kSdkOk;
}

// The handle is only compared as a key until it is found, so a null or released one is never
// dereferenced. An object of another kind gives null through the cast. The result is borrowed and
// ends with Release() or the last Terminate().
template <typename Object>
Object* Lookup(Handle handle) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.objects.count(handle) ? dynamic_cast<Object*>(handle) : nullptr;
}

// Looked for once per image. An empty array is stored too, meaning "looked, none there", so a
// picture without a preview is not searched again.
const QByteArray& RawPreviewOf(ImageRef& image) {
  if (!image.rawPreview) image.rawPreview = image.raw ? RawPreview(image.path) : QByteArray();
  return *image.rawPreview;
}

// The encoded picture behind source 1 or 3; empty when the file holds none.
QByteArray EmbeddedPictureOf(ImageRef& image, int32_t source) {
  // A missing Exif thumbnail is replaced by the RAW's preview; a plain picture has no such
  // replacement and gives an empty array.
  if (source == kSourceThumbnail && !image.metadata.exifThumbnail.isEmpty()) return image.metadata.exifThumbnail;
  return RawPreviewOf(image);
}

// Whether the folder a new file would go in exists (through the name's own bytes).
bool IsFolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  // "/a/b.tif" gives "/a", "/b.tif" gives "/", and "b.tif", where no slash is found (-1), gives
  // the current folder.
  const QString folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
  struct stat info {};
  return ::stat(NativeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The sources that mean the main picture and not an embedded one. For a RAW both give the same
// size, pixels and profile.
bool IsPictureSource(int32_t source) { return source == kSourcePicture || source == kSourceDeveloped; }

int32_t SizeOf(ImageRef& image, int32_t source, QSize* size) {
  // Must come before the next test, which would answer with the plain picture's size.
  if (source == kSourceDeveloped && !image.raw) return kSdkNoSuchPicture;  // only a RAW is developed
  if (IsPictureSource(source)) {
    *size = image.raw ? QSize(image.raw->width, image.raw->height) : image.plainSize;
    return kSdkOk;
  }
  if (source != kSourceThumbnail && source != kSourcePreview) return kSdkBadArgument;
  const QByteArray encoded = EmbeddedPictureOf(image, source);
  if (encoded.isEmpty()) return kSdkNoSuchPicture;
  // Having no embedded picture and having one whose size cannot be read are separate errors.
  const auto claimed = EncodedPictureSize(encoded);
  if (!claimed) return kSdkDecodeFailed;
  *size = *claimed;
  return kSdkOk;
}

// The stream is captured by reference, so the returned function must not outlive it.
DevelopProgress ProgressOf(const MemoryStream& stream) {
  return [&stream](int percent) { stream.ReportProgress(percent); };
}

// A RAW's half-size development still covers `size`.
bool HalfSizeCovers(const RawFacts& raw, QSize size) {
  // A RAW of 6000 by 4000 covers outputs up to 3000 by 2000; one of 3001 by 2000 needs the full
  // development.
  return size.width() <= raw.width / 2 && size.height() <= raw.height / 2;
}

// The picture of `source` at `size`: a RAW developed at half size when that still covers it.
QImage PictureAt(ImageRef& image, int32_t source, QSize size, const MemoryStream& stream) {
  if (!IsPictureSource(source)) return DecodeEncodedPicture(EmbeddedPictureOf(image, source), size);
  if (!image.raw) return DecodePictureFile(image.path, size);
  QImage developed = DevelopRaw(image.path, HalfSizeCovers(*image.raw, size), false, ProgressOf(stream));
  // A failed development is passed on as a null image, which the callers turn into an error.
  if (developed.isNull() || developed.size() == size) return developed;
  return developed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture's rows written where the stream keeps a picture of the output's size.
int32_t StoreRows(const QImage& picture, QSize output, MemoryStream& stream) {
  // Checked before the stream is asked for room, so a failed decoding leaves the stream's present
  // content alone.
  if (picture.isNull() || picture.size() != output) return kSdkDecodeFailed;
  const RowTarget target = stream.TargetFor(output);
  if (!target.first) return kSdkBadArgument;
  const QImage ordered = picture.convertToFormat(target.blueFirst ? QImage::Format_BGR888 : QImage::Format_RGB888);
  if (ordered.isNull()) return kSdkDecodeFailed;
  // Rows are copied singly because the two sides pad differently: a row 5 pixels wide has 15 bytes
  // of colour, QImage keeps it in 16, and the target has its own stride.
  for (int y = 0; y < ordered.height(); ++y)
    memcpy(target.first + size_t(target.stride) * size_t(y), ordered.constScanLine(y), size_t(ordered.width()) * 3);
  stream.ReportProgress(100);
  return kSdkOk;
}

// A whole RAW developed straight into the stream, its only copy; a development of another size
// than the output (an odd side halved) is scaled to it first.
int32_t RenderDevelopedRaw(const ImageRef& image, QSize output, MemoryStream& stream) {
  // Stays null unless the development comes in another size than the output; that is how the code
  // below tells the two paths apart.
  QImage otherSize;
  const RowTargetFor intoOtherSize = IntoNewImage(otherSize);
  // Picks the destination once the real size is known. For a RAW of 6001 by 4001 and an output of
  // 3000 by 2000, a half-size development of 3001 by 2001 goes to `otherSize`, while one of
  // exactly 3000 by 2000 is written into the stream.
  const auto intoStream = [&](int width, int height) -> RowTarget {
    if (QSize(width, height) != output) return intoOtherSize(width, height);
    return stream.TargetFor(output);
  };
  if (!DevelopRawInto(image.path, HalfSizeCovers(*image.raw, output), ProgressOf(stream), intoStream))
    return kSdkDecodeFailed;
  if (!otherSize.isNull())
    return StoreRows(otherSize.scaled(output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), output, stream);
  // StoreRows() reports the end itself; the direct path has to do it here.
  stream.ReportProgress(100);
  return kSdkOk;
}

int32_t Render(ImageRef& image, int32_t source, const QRect& rect, QSize output, MemoryStream& stream) {
  QSize full;
  if (const int32_t error = SizeOf(image, source, &full); error != kSdkOk) return error;
  // A rectangle reaching past the picture is clipped, and what remains is stretched over the whole
  // output: columns 50 to 149 of a picture 100 wide leave 50 columns. One wholly outside is
  // refused.
  const QRect wanted = rect & QRect(QPoint(0, 0), full);
  if (wanted.isEmpty()) return kSdkBadArgument;
  // The whole picture is decoded straight at the output size; a part of it at full size first.
  const bool whole = wanted == QRect(QPoint(0, 0), full);
  if (whole && image.raw && IsPictureSource(source)) return RenderDevelopedRaw(image, output, stream);
  if (whole) return StoreRows(PictureAt(image, source, output, stream), output, stream);
  // Decoded at full size because `wanted` counts in full-size pixels; cutting from a smaller image
  // would take the wrong part.
  const QImage picture = PictureAt(image, source, full, stream);
  if (picture.isNull()) return kSdkDecodeFailed;
  return StoreRows(picture.copy(wanted).scaled(output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), output,
                   stream);
}

// The profile of what RenderImage gives for `source`.
std::optional<IccProfile> RenderedProfile(ImageRef& image, int32_t source) {
  // A developed RAW has the developer's profile, whatever the file's own tags say.
  if (image.raw && IsPictureSource(source)) return DevelopedProfile();
  if (source == kSourceDeveloped) return std::nullopt;
  // A copy, so that replacing the profile for an embedded picture does not alter the image's tags.
  ColourTags tags = image.metadata.colourTags;
  // An embedded picture carries its own profile, or none; the file's Exif still names its space.
  if (!IsPictureSource(source)) tags.iccProfile = JpegIccProfile(EmbeddedPictureOf(image, source)).value_or(QByteArray());
  return PictureProfile(tags, ColourModel::Rgb);
}

std::optional<PropertyValue> PropertyOf(ImageRef& image, int32_t id, int32_t parameter) {
  // The profile is worked out at each request, with `parameter` naming the source it is for. For
  // the stored properties `parameter` has no effect.
  if (id == kPropColourProfile) {
    const auto profile = RenderedProfile(image, parameter);
    return profile ? std::optional<PropertyValue>(PropertyValue{kTypeBytes, profile->Bytes()}) : std::nullopt;
  }
  const auto found = image.metadata.properties.find(id);
  if (found == image.metadata.properties.end()) return std::nullopt;
  return found->second;
}

// The picture at full size for a conversion, 16 bits a sample when asked for.
QImage FullPicture(const ImageRef& image, bool sixteenBits) {
  if (image.raw) return DevelopRaw(image.path, false, sixteenBits, {});
  const QImage picture = DecodePictureFile(image.path, image.plainSize);
  // An 8-bit picture is only widened to 16 bits and gains no detail; a RAW is developed with them
  // above.
  return sixteenBits ? picture.convertToFormat(QImage::Format_RGBX64) : picture;
}

// 1, upright in Exif's numbering, when the picture states no orientation.
int32_t OrientationOf(const ImageRef& image) {
  const auto found = image.metadata.properties.find(kPropOrientation);
  if (found == image.metadata.properties.end()) return 1;
  int32_t value = 1;
  // Four bytes are there because both writers of this property, AddNumber() and SetProperty(),
  // store exactly that many.
  memcpy(&value, found->second.data.constData(), sizeof value);
  return value;
}

}  // namespace

// Sessions nest: each call needs a Terminate() of its own, and objects survive until the last.
int32_t Initialise() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  ++registry.sessions;
  return kSdkOk;
}

int32_t Terminate() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Keeps the count from going below zero when there are more ends than starts.
  if (registry.sessions == 0) return kSdkNotInitialised;
  // The last session's end frees whatever its users left behind.
  if (--registry.sessions == 0) registry.objects.clear();
  return kSdkOk;
}

// Just two pairs are accepted, open existing for reading and create new for writing; any other mix
// is a bad argument.
int32_t OpenFileStream(const QString& path, int32_t disposition, int32_t access, Handle* stream) {
  if (!stream || path.isEmpty()) return kSdkBadArgument;
  auto file = std::make_unique<FileStream>();
  file->path = path;
  if (disposition == kOpenExisting && access == kAccessRead) {
    // Only a test: the descriptor is closed again and later calls open the path anew, so the file
    // must stay in place.
    if (!regular_file::IsReadable(path)) return kSdkCannotOpen;
  } else if (disposition == kCreateNew && access == kAccessWrite) {
    // The file itself is neither created nor looked at here, only its folder.
    if (!IsFolderOf(path)) return kSdkCannotOpen;
    file->forWriting = true;
  } else {
    return kSdkBadArgument;
  }
  return Register(std::move(file), stream);
}

// The image copies the path, so the file stream may be released as soon as this returns.
int32_t CreateImageRef(Handle fileStream, Handle* image) {
  const FileStream* file = Lookup<FileStream>(fileStream);
  if (!file || file->forWriting || !image) return kSdkBadHandle;
  auto ref = std::make_unique<ImageRef>();
  ref->path = file->path;
  ref->raw = IdentifyRaw(file->path);
  // RAW is tried first; only a file not recognised as one must give its size as an ordinary
  // picture.
  if (!ref->raw) {
    const auto size = PictureFileSize(file->path);
    if (!size) return kSdkNotAPicture;
    ref->plainSize = *size;
  }
  // Read last, so a file that is no picture is refused without this work.
  ref->metadata = ReadCameraMetadata(file->path);
  return Register(std::move(ref), image);
}

// *info is written only on success.
int32_t GetImageInfo(Handle image, int32_t source, ImageInfo* info) {
  ImageRef* ref = Lookup<ImageRef>(image);
  if (!ref) return kSdkBadHandle;
  if (!info) return kSdkBadArgument;
  QSize size;
  if (const int32_t error = SizeOf(*ref, source, &size); error != kSdkOk) return error;
  *info = ImageInfo{size.width(), size.height(), 0, 0, 0, 0, size.width(), size.height()};
  return kSdkOk;
}

// Asked before GetProperty() to learn how large a buffer it wants. Either result pointer may be
// null when the caller does not need it.
int32_t GetPropertySize(Handle image, int32_t id, int32_t parameter, int32_t* type, uint32_t* size) {
  ImageRef* ref = Lookup<ImageRef>(image);
  if (!ref) return kSdkBadHandle;
  const auto value = PropertyOf(*ref, id, parameter);
  if (!value) return kSdkNoSuchProperty;
  if (type) *type = value->type;
  if (size) *size = uint32_t(value->data.size());
  return kSdkOk;
}

int32_t GetProperty(Handle image, int32_t id, int32_t parameter, uint32_t size, void* buffer) {
  ImageRef* ref = Lookup<ImageRef>(image);
  if (!ref) return kSdkBadHandle;
  if (!buffer) return kSdkBadArgument;
  const auto value = PropertyOf(*ref, id, parameter);
  if (!value) return kSdkNoSuchProperty;
  // The size must match exactly, and a larger buffer is refused too: a make of five letters still
  // takes 256 bytes.
  if (size != uint32_t(value->data.size())) return kSdkWrongSize;
  memcpy(buffer, value->data.constData(), size);
  return kSdkOk;
}

// Only the orientation can be set, and only in memory: the picture file is untouched, and
// ConvertImage() picks the new value up through OrientationOf().
int32_t SetProperty(Handle image, int32_t id, int32_t, uint32_t size, const void* buffer) {
  ImageRef* ref = Lookup<ImageRef>(image);
  if (!ref) return kSdkBadHandle;
  if (id != kPropOrientation) return kSdkNoSuchProperty;
  // Exactly four bytes, which OrientationOf() relies on when it copies them out.
  if (!buffer || size != sizeof(int32_t)) return kSdkWrongSize;
  ref->metadata.properties[id] = {kTypeInt32, QByteArray(static_cast<const char*>(buffer), int(size))};
  return kSdkOk;
}

// Rendering sizes the stream to the picture it writes, so the initial size is not needed.
int32_t CreateMemoryStream(uint32_t /*initialSize*/, Handle* stream) {
  if (!stream) return kSdkBadArgument;
  return Register(std::make_unique<MemoryStream>(), stream);
}

// The rows stay the caller's and must outlive the use of the stream, which keeps just the pointer.
int32_t CreateBitmapStream(uint8_t* rows, int32_t width, int32_t height, size_t stride, Handle* stream) {
  if (!rows || !stream || width <= 0 || height <= 0) return kSdkBadArgument;
  // A row 5 pixels wide needs a stride of at least 15. The product is formed in size_t, so a large
  // width cannot overflow it.
  if (stride < size_t(width) * 3 || stride > size_t(INT32_MAX)) return kSdkBadArgument;
  auto memory = std::make_unique<MemoryStream>();
  memory->bitmap = MemoryStream::Bitmap{rows, QSize(width, height), stride};
  return Register(std::move(memory), stream);
}

// Replaces an earlier callback. `context` is stored as given and never freed here.
int32_t SetProgressCallback(Handle stream, ProgressCallback callback, int32_t kind, void* context) {
  MemoryStream* memory = Lookup<MemoryStream>(stream);
  if (!memory) return kSdkBadHandle;
  if (kind != kProgressPercent) return kSdkBadArgument;
  memory->progress = callback;
  memory->progressContext = context;
  return kSdkOk;
}

int32_t RenderImage(Handle image, int32_t source, int32_t format, PictureRect rect, int32_t width, int32_t height,
                    Handle memoryStream) {
  ImageRef* ref = Lookup<ImageRef>(image);
  MemoryStream* stream = Lookup<MemoryStream>(memoryStream);
  if (!ref || !stream) return kSdkBadHandle;
  // The format must suit the stream's kind: bitmap rows for a stream over the caller's bitmap,
  // packed RGB for one with its own memory.
  if (format != (stream->bitmap ? kFormatBitmapRows : kFormatPackedRgb) || width <= 0 || height <= 0)
    return kSdkBadArgument;
  // The caller's bitmap has a fixed size, so the output cannot differ from it.
  if (stream->bitmap && stream->bitmap->size != QSize(width, height)) return kSdkWrongSize;
  // Multiplied in 64 bits: 50000 by 50000 is 2.5 billion, more than an int holds.
  if (int64_t(width) * height > kMaxPicturePixels) return kSdkTooLarge;
  try {
    // PictureRect excludes its right and bottom edges while QRect's corner point is included,
    // hence the -1: left 0 and right 100 give columns 0 to 99.
    return Render(*ref, source, QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                  QSize(width, height), *stream);
  } catch (const std::bad_alloc&) {
    return kSdkTooLarge;
  }
}

// The pointer is borrowed from the stream and must not be freed or used after the stream's
// release.
int32_t GetStreamPointer(Handle memoryStream, const uint8_t** data, size_t* size) {
  const MemoryStream* stream = Lookup<MemoryStream>(memoryStream);
  if (!stream) return kSdkBadHandle;
  if (!data) return kSdkBadArgument;
  *data = stream->bitmap ? stream->bitmap->rows : stream->bytes.get();
  // For a bitmap the padding counts too: 10 rows with a stride of 16 are 160 bytes, even if only
  // 15 of each hold pixels.
  if (size) *size = stream->bitmap ? stream->bitmap->stride * size_t(stream->bitmap->size.height()) : stream->size;
  return kSdkOk;
}

int32_t ConvertImage(Handle image, int32_t target, const ConvertSettings& settings, Handle fileStream) {
  const ImageRef* ref = Lookup<ImageRef>(image);
  const FileStream* file = Lookup<FileStream>(fileStream);
  if (!ref || !file || !file->forWriting) return kSdkBadHandle;
  if (target != kTargetJpeg && target != kTargetTiff && target != kTargetTiff16) return kSdkBadArgument;
  try {
    // Only the 16-bit TIFF asks for 16 bits a sample; the other two targets are brought to packed
    // 8-bit RGB below.
    QImage picture = FullPicture(*ref, target == kTargetTiff16);
    if (picture.isNull()) return kSdkDecodeFailed;
    if (target != kTargetTiff16) picture = picture.convertToFormat(QImage::Format_RGB888);
    const ConvertedFormat format = target == kTargetJpeg ? ConvertedFormat::Jpeg : ConvertedFormat::Tiff;
    return WriteConvertedFile(picture, format, settings.quality, ref->path, OrientationOf(*ref), file->path);
  } catch (const std::bad_alloc&) {
    return kSdkTooLarge;
  }
}

// The object is destroyed while the lock is held, so no object's destructor may call back into the
// registry. A second release finds no entry and returns the bad-handle error.
int32_t Release(Handle object) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.objects.erase(object) == 1 ? kSdkOk : kSdkBadHandle;
}

}  // namespace camerasdk

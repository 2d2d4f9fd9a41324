#pragma once

// The camera SDK: RAW files and camera JPEGs behind opaque handles, with the calls the camera
// decoder and the shooting-information readers make. Pixels, previews and development come
// from LibRaw, properties and Exif thumbnails from Exiv2.
//
// Every call answers kSdkOk (0) or a non-zero error code. Every object a call hands out is
// released with Release, whatever happened after it was obtained.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace camerasdk {

struct SdkObject;
using Handle = SdkObject*;

enum SdkError : int32_t {
  kSdkOk = 0,
  kSdkBadArgument = 1,
  kSdkBadHandle = 2,
  kSdkCannotOpen = 3,
  kSdkNotAPicture = 4,
  kSdkNoSuchPicture = 5,  // the file holds nothing for that source code
  kSdkNoSuchProperty = 6,
  kSdkWrongSize = 7,
  kSdkTooLarge = 8,  // beyond the memory budget for one picture
  kSdkDecodeFailed = 9,
  kSdkWriteFailed = 10,
  kSdkNotInitialised = 11,
};

// Which picture of the file a call describes or renders.
enum SourceCode : int32_t {
  kSourcePicture = 0,  // the picture itself: a RAW developed, a JPEG or TIFF decoded
  kSourceThumbnail = 1,  // the Exif thumbnail; a RAW without one: its preview
  kSourcePreview = 3,  // a RAW's largest embedded preview
  kSourceDeveloped = 4,  // a RAW developed; nothing for other files
};

// Output formats of RenderImage: packed 8-bit R, G, B rows without padding into a memory
// stream; B, G, R pixels straight into the rows of a bitmap stream.
inline constexpr int32_t kFormatPackedRgb = 9;
inline constexpr int32_t kFormatBitmapRows = 10;

// Disposition and access of OpenFileStream.
inline constexpr int32_t kCreateNew = 1, kOpenExisting = 2;
inline constexpr int32_t kAccessRead = 0, kAccessWrite = 1;

// Target types of ConvertImage.
enum TargetType : int32_t { kTargetJpeg = 1, kTargetTiff = 7, kTargetTiff16 = 8 };

// Properties by number, with their data sizes.
enum PropertyId : int32_t {
  kPropModel = 2,  // 256 bytes of text
  kPropRightsNotice = 4,  // 256 bytes of text
  kPropMake = 5,  // 256 bytes of text
  kPropDateTaken = 6,  // 7 numbers: year, month, day, hour, minute, second, 0
  kPropOrientation = 258,  // Exif orientation numbering
  kPropLightSource = 262,
  kPropExposureProgram = 1024,
  kPropIso = 1026,
  kPropMeteringMode = 1027,
  kPropFNumber = 1029,  // numerator, denominator
  kPropExposureTime = 1030,  // numerator, denominator
  kPropExposureBias = 1031,  // signed numerator, denominator
  kPropFocalLength = 1033,  // numerator, denominator
  kPropFlashFired = 1042,  // 0 or 1
  kPropRedEyeReduction = 1043,  // 0 or 1
  // The ICC profile of the pixels RenderImage gives for the source named by the parameter:
  // LibRaw's output colour space for a development, the profile a JPEG or TIFF picture or an
  // embedded preview carries (else Adobe RGB when the file's Exif says so, else sRGB).
  kPropColourProfile = 4096,
};
enum PropertyType : int32_t {
  kTypeText = 1,
  kTypeInt32 = 2,
  kTypeRational = 3,
  kTypeInt32Array = 4,
  kTypeBytes = 5,
};

struct ImageInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  int32_t rectLeft = 0;
  int32_t rectTop = 0;
  int32_t rectRight = 0;
  int32_t rectBottom = 0;
};

struct PictureRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct ConvertSettings {
  int32_t quality = 8;  // 1 … 10
  int32_t reserved = 0;
  int32_t unused = 0;
};

// Called during rendering with the percentage done; its answer is ignored.
using ProgressCallback = int32_t (*)(void* context, int32_t percent);
inline constexpr int32_t kProgressPercent = 2;

int32_t Initialise();
int32_t Terminate();

int32_t OpenFileStream(const QString& path, int32_t disposition, int32_t access, Handle* stream);
int32_t CreateImageRef(Handle fileStream, Handle* image);
int32_t GetImageInfo(Handle image, int32_t source, ImageInfo* info);
int32_t GetPropertySize(Handle image, int32_t id, int32_t parameter, int32_t* type, uint32_t* size);
int32_t GetProperty(Handle image, int32_t id, int32_t parameter, uint32_t size, void* buffer);
// Only the orientation can be written; it is what ConvertImage stores in the target.
int32_t SetProperty(Handle image, int32_t id, int32_t parameter, uint32_t size, const void* buffer);
int32_t CreateMemoryStream(uint32_t initialSize, Handle* stream);
// A stream that is the caller's top-down 24-bit bitmap of width × height pixels whose rows lie
// `stride` bytes apart: rendering at that size writes its pixels there, leaving the bytes past
// each row's pixels alone, so the bitmap is the picture's only copy. The caller keeps the
// bitmap alive and frees it; releasing the stream does not.
int32_t CreateBitmapStream(uint8_t* rows, int32_t width, int32_t height, size_t stride, Handle* stream);
int32_t SetProgressCallback(Handle stream, ProgressCallback callback, int32_t kind, void* context);
// Renders the picture of `source`, unturned, scaled to width × height, into the memory stream
// (kFormatPackedRgb) or the bitmap stream of that size (kFormatBitmapRows).
int32_t RenderImage(Handle image, int32_t source, int32_t format, PictureRect rect, int32_t width, int32_t height,
                    Handle memoryStream);
int32_t GetStreamPointer(Handle memoryStream, const uint8_t** data, size_t* size);
// Develops the picture at full size, unturned, and writes it to the file stream (created with
// kCreateNew) as a file of `target` type whose orientation is the image's orientation property.
// The target appears whole or not at all.
int32_t ConvertImage(Handle image, int32_t target, const ConvertSettings& settings, Handle fileStream);
int32_t Release(Handle object);

}  // namespace camerasdk

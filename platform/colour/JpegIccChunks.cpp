#include "platform/colour/JpegIccChunks.h"

#include "platform/base/DecodeBudget.h"
#include "platform/colour/IccProfile.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

constexpr char kIccIdentifier[] = "ICC_PROFILE";  // with its terminating zero: 12 bytes
constexpr int kChunkHeader = 14;  // the identifier, then the chunk's place and the count
// 255 chunks of a segment's largest content at most: a JPEG cannot carry more than the program
// takes, so the chunks are bounded by the format itself.
static_assert(int64_t(255) * (65535 - 2 - kChunkHeader) <= IccProfile::kMaxBytes);

// Reads `length` bytes at `offset`; fewer at the end of the data or on an error.
using ReadAt = std::function<QByteArray(int64_t offset, int64_t length)>;

std::optional<QByteArray> Joined(const std::map<int, QByteArray>& chunks, int count) {
  if (count == 0 || int(chunks.size()) != count) return std::nullopt;
  QByteArray profile;
  for (const auto& [place, data] : chunks) profile += data;  // the map holds them in order
  return profile;
}

std::optional<QByteArray> WalkSegments(const ReadAt& read) {
  const QByteArray start = read(0, 2);
  if (start.size() < 2 || uint8_t(start[0]) != 0xFF || uint8_t(start[1]) != 0xD8) return std::nullopt;
  std::map<int, QByteArray> chunks;
  int count = -1;
  int64_t at = 2;
  for (int segments = 0; segments < kJpegSegmentBudget; ++segments) {
    QByteArray header = read(at, 4);
    // Fill bytes before a marker.
    while (header.size() >= 2 && uint8_t(header[0]) == 0xFF && uint8_t(header[1]) == 0xFF) header = read(++at, 4);
    if (header.size() < 4 || uint8_t(header[0]) != 0xFF) break;
    const uint8_t marker = uint8_t(header[1]);
    if (marker == 0xDA || marker == 0xD9) break;  // the first scan, or the end: no profile after
    const int length = uint8_t(header[2]) << 8 | uint8_t(header[3]);
    if (length < 2) break;
    if (marker == 0xE2 && length >= 2 + kChunkHeader) {
      const QByteArray chunk = read(at + 4, length - 2);
      if (chunk.size() == length - 2 && std::memcmp(chunk.constData(), kIccIdentifier, sizeof kIccIdentifier) == 0) {
        const int place = uint8_t(chunk[12]), chunkCount = uint8_t(chunk[13]);
        // A chunk out of range, a second of the same place or a count that changes: no
        // way to know which profile was meant.
        if (place < 1 || place > chunkCount || (count >= 0 && chunkCount != count) || chunks.count(place))
          return std::nullopt;
        count = chunkCount;
        chunks.emplace(place, chunk.mid(kChunkHeader));
      }
    }
    at += 2 + length;
  }
  return Joined(chunks, std::max(count, 0));
}

}  // namespace

std::optional<QByteArray> JpegIccProfile(int fd) {
  return WalkSegments([fd](int64_t offset, int64_t length) {
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    int64_t done = 0;
    while (done < length) {
      const ssize_t got = ::pread(fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
    }
    bytes.truncate(qsizetype(done));
    return bytes;
  });
}

std::optional<QByteArray> JpegIccProfile(const QByteArray& jpeg) {
  return WalkSegments([&jpeg](int64_t offset, int64_t length) { return jpeg.mid(qsizetype(offset), qsizetype(length)); });
}

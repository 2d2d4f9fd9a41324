#pragma once

// A linear walk over a JPEG's marker segments, before any decoder sees the file: a stream with
// more segments than kJpegSegmentBudget (DecodeBudget.h) is refused. The walk reads the two
// length bytes of each segment and skips its content, so it costs a few reads however large
// the segments are; only the entropy-coded data of a scan, walked with Reach::WholeStream, is
// read through (by memchr, for the next marker).

#include "platform/base/DecodeBudget.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace jpeg_segments {

enum class Reach {
  Headers,  // up to the first scan (SOS): what opening and measuring read
  WholeStream,  // up to the end (EOI), through every scan: what decoding the pixels reads
};

namespace detail {

// Bytes of a file (read with pread, the descriptor's offset untouched) or of memory.
class Bytes {
 public:
  Bytes(const char* data, int64_t size) : memory_(data), size_(size) {}
  explicit Bytes(int fd) : fd_(fd), buffer_(new char[kScanRead]) {}

  // The byte at `offset`; -1 past the end or on a read error.
  int At(int64_t offset) {
    if (!Window(offset, kHeaderRead)) return -1;
    return uint8_t(data_[offset - start_]);
  }
  // The offset of the first 0xFF at or after `offset`; -1 when there is none.
  int64_t FindFF(int64_t offset) {
    while (Window(offset, kScanRead)) {
      const char* from = data_ + (offset - start_);
      const auto* found = static_cast<const char*>(std::memchr(from, 0xFF, size_t(end_ - offset)));
      if (found) return offset + (found - from);
      offset = end_;
    }
    return -1;
  }

 private:
  static constexpr int64_t kHeaderRead = 16 << 10;  // segment headers: short reads where they lie
  static constexpr int64_t kScanRead = 64 << 10;

  // Whether `offset` lies in the bytes at hand, reading `length` bytes from it when it does not.
  bool Window(int64_t offset, int64_t length) {
    if (offset < 0) return false;
    if (memory_) {
      data_ = memory_;
      start_ = 0;
      end_ = size_;
      return offset < size_;
    }
    if (offset >= start_ && offset < end_) return true;
    length = std::min<int64_t>(length, kScanRead);
    ssize_t got;
    do got = ::pread(fd_, buffer_.get(), size_t(length), off_t(offset));
    while (got < 0 && errno == EINTR);
    data_ = buffer_.get();
    start_ = offset;
    end_ = offset + std::max<ssize_t>(got, 0);
    return got > 0;
  }

  const char* memory_ = nullptr;
  int64_t size_ = 0;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  const char* data_ = nullptr;
  int64_t start_ = 0, end_ = 0;
};

inline bool Walk(Bytes& bytes, Reach reach, int budget) {
  // Not a JPEG (no SOI): not this walk's business.
  if (bytes.At(0) != 0xFF || bytes.At(1) != 0xD8) return true;
  int segments = 0;
  for (int64_t at = 2;;) {
    // The next marker; the decoders skip stray bytes before one as well (and scan data is
    // walked through the same way).
    at = bytes.FindFF(at);
    if (at < 0) return true;
    int marker = bytes.At(at + 1);
    while (marker == 0xFF) marker = bytes.At(++at + 1);  // fill bytes
    if (marker < 0 || marker == 0xD9) return true;  // the end of the file or of the picture
    // A stuffed zero in scan data, restart markers, TEM and a repeated SOI stand alone.
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
      at += 2;
      continue;
    }
    const int high = bytes.At(at + 2), low = bytes.At(at + 3);
    if (high < 0 || low < 0) return true;
    const int length = high << 8 | low;
    if (length < 2) return true;  // the decoders refuse the file themselves
    if (++segments > budget) return false;
    if (marker == 0xDA && reach == Reach::Headers) return true;
    at += 2 + length;
  }
}

}  // namespace detail

// Whether the JPEG in the file behind `fd` keeps within `budget` segments over `reach`; true
// for a file that is not a JPEG, and for a damaged one (its decoder judges it). Reads with
// pread: the descriptor's offset stays where it was.
inline bool WithinBudget(int fd, Reach reach, int budget = kJpegSegmentBudget) {
  detail::Bytes bytes(fd);
  return detail::Walk(bytes, reach, budget);
}

// The same for a JPEG in memory (an embedded thumbnail or preview).
inline bool WithinBudget(const QByteArray& jpeg, Reach reach = Reach::WholeStream, int budget = kJpegSegmentBudget) {
  detail::Bytes bytes(jpeg.constData(), jpeg.size());
  return detail::Walk(bytes, reach, budget);
}

}  // namespace jpeg_segments

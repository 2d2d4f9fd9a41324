#pragma once

// The loading run's thumbnails, made ahead of its tick on worker threads, one per core, at a
// lower priority than the interface. A worker never sees an item of the lists: each job is a
// copy of what making the thumbnail reads (path, decoder code, page, edits, thumbnail size),
// and the made copy waits here until the tick takes it for the item it was copied from, on the
// interface thread. A new run, or the end of one, drops what the last run owed: a worker busy
// with one of its jobs finishes it and its result is thrown away.

#include "catalogue/ThumbItem.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class ThumbnailWorkers {
 public:
  // Makes the thumbnail of the copy on a worker: `thumbMode` is the size it is made for.
  using Maker = std::function<void(CThumbItem& copy, int thumbMode)>;

  ThumbnailWorkers(Maker maker, unsigned threads);
  ~ThumbnailWorkers();
  ThumbnailWorkers(const ThumbnailWorkers&) = delete;
  ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

  unsigned Threads() const { return unsigned(threads_.size()); }
  // A new run making the thumbnails of `items`, in this order, at `thumbMode`, with no more than
  // `ahead` made and not yet taken at a time (a thumbnail the tick waits for is always made).
  void Start(const std::vector<const CThumbItem*>& items, int thumbMode, size_t ahead);
  // Drops every job and result of the run.
  void Stop();
  // Whether the run owes the item a thumbnail that has not been taken or forgotten.
  bool Owes(const CThumbItem& item) const;
  // The copy made for the item, once made and while the item still reads as it did when the
  // run started (else the tick makes it itself); null while it is being made.
  std::unique_ptr<CThumbItem> Take(const CThumbItem& item, int thumbMode);
  // The run no longer owes the item anything.
  void Forget(const CThumbItem& item);

 private:
  // What making the thumbnail reads of the item.
  struct Inputs {
    QString path;
    uint16_t decoderCode;
    uint16_t pageIndex;
    int32_t appliedEdits;
    bool operator==(const Inputs&) const = default;
  };
  static Inputs InputsOf(const CThumbItem& item);
  enum class State { Waiting, Making, Made, Claimed };
  struct Job {
    Inputs inputs;
    State state = State::Waiting;
    std::unique_ptr<CThumbItem> copy;
  };
  void Work();
  // The job a worker starts next; none when none may start now.
  std::optional<size_t> NextJob() const;
  void Claim(size_t index);

  const Maker maker_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  std::unordered_map<const CThumbItem*, size_t> owed_;  // job index by item
  size_t next_ = 0;                // no job before it waits
  std::optional<size_t> wanted_;   // a waiting job the tick waits for
  size_t started_ = 0;             // jobs being made or made, not yet claimed
  size_t ahead_ = 0;
  uint64_t run_ = 0;
  int thumbMode_ = 0;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

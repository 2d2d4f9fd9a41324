/*
 * Worker threads work through a table of jobs that one mutex guards. Start lists the jobs of a
 * run, Work takes them one at a time through Waiting, Making and Made, and Take or Forget ends
 * them as Claimed. The maker runs outside the mutex, so each run has a number that tells a
 * returning worker whether its job still exists.
 */
#include "mainwnd/ThumbnailWorkers.h"

#include "platform/process/BackgroundThread.h"

ThumbnailWorkers::ThumbnailWorkers(Maker maker, unsigned threads) : maker_(std::move(maker)) {
  for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this] { Work(); });
}

ThumbnailWorkers::~ThumbnailWorkers() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    ++run_;
    jobs_.clear();
    owed_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

ThumbnailWorkers::Inputs ThumbnailWorkers::InputsOf(const CThumbItem& item) {
  return {item.path, item.decoderCode, item.pageIndex, item.appliedEdits};
}

void ThumbnailWorkers::Start(const std::vector<const CThumbItem*>& items, int thumbMode, size_t ahead) {
  {
    std::lock_guard lock(mutex_);
    ++run_;
    jobs_.clear();
    owed_.clear();
    jobs_.reserve(items.size());
    for (const CThumbItem* item : items) {
      // A repeated item keeps its first job: for A, B, A the jobs are A at 0 and B at 1.
      if (!owed_.emplace(item, jobs_.size()).second) continue;
      jobs_.push_back(Job{InputsOf(*item)});
    }
    next_ = 0;
    wanted_.reset();
    // Workers still busy with the old run are not counted; they drop their copy without touching
    // started_.
    started_ = 0;
    ahead_ = std::max<size_t>(1, ahead);
    thumbMode_ = thumbMode;
  }
  wake_.notify_all();
}

void ThumbnailWorkers::Stop() { Start({}, 0, 0); }

bool ThumbnailWorkers::Owes(const CThumbItem& item) const {
  std::lock_guard lock(mutex_);
  return owed_.count(&item) != 0;
}

// Null with Owes still true means ask again later; null with Owes false means no copy will come.
std::unique_ptr<CThumbItem> ThumbnailWorkers::Take(const CThumbItem& item, int thumbMode) {
  std::unique_lock lock(mutex_);
  const auto owed = owed_.find(&item);
  if (owed == owed_.end()) return nullptr;
  const size_t index = owed->second;
  Job& job = jobs_[index];
  if (job.state == State::Waiting) {
    wanted_ = index;
    lock.unlock();
    wake_.notify_one();
    return nullptr;
  }
  if (job.state != State::Made) return nullptr;
  std::unique_ptr<CThumbItem> copy = std::move(job.copy);
  const bool current = job.inputs == InputsOf(item) && thumbMode == thumbMode_;
  Claim(index);
  owed_.erase(owed);
  lock.unlock();
  wake_.notify_one();
  // An item edited or measured otherwise since the run started is made again by the tick.
  return current ? std::move(copy) : nullptr;
}

void ThumbnailWorkers::Forget(const CThumbItem& item) {
  {
    std::lock_guard lock(mutex_);
    const auto owed = owed_.find(&item);
    if (owed == owed_.end()) return;
    Claim(owed->second);
    owed_.erase(owed);
  }
  wake_.notify_one();
}

// A claimed job no longer counts as made ahead; one being made is thrown away when done.
void ThumbnailWorkers::Claim(size_t index) {
  Job& job = jobs_[index];
  // A waiting job was never counted, and the unsigned count would wrap below zero.
  if (job.state == State::Making || job.state == State::Made) --started_;
  job.state = State::Claimed;
  job.copy.reset();
}

std::optional<size_t> ThumbnailWorkers::NextJob() const {
  // The wanted job starts even at the limit: with ahead_ 2 and two copies untaken, nothing else
  // may start.
  if (wanted_ && jobs_[*wanted_].state == State::Waiting) return wanted_;
  if (started_ >= ahead_) return std::nullopt;
  for (size_t index = next_; index < jobs_.size(); ++index)
    if (jobs_[index].state == State::Waiting) return index;
  return std::nullopt;
}

void ThumbnailWorkers::Work() {
  process::LowerCurrentThreadPriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    std::optional<size_t> index;
    wake_.wait(lock, [&] { return closing_ || (index = NextJob()).has_value(); });
    if (closing_) return;
    Job& job = jobs_[*index];
    job.state = State::Making;
    ++started_;
    while (next_ < jobs_.size() && jobs_[next_].state != State::Waiting) ++next_;
    const uint64_t run = run_;
    const int thumbMode = thumbMode_;
    // The inputs are copied under the lock, because Start may clear jobs_ while the maker runs.
    auto copy = std::make_unique<CThumbItem>();
    copy->path = job.inputs.path;
    copy->decoderCode = job.inputs.decoderCode;
    copy->pageIndex = job.inputs.pageIndex;
    copy->appliedEdits = job.inputs.appliedEdits;
    lock.unlock();
    // Several workers can be in the maker at once, each with its own copy.
    maker_(*copy, thumbMode);
    lock.lock();
    // The run ended or the tick gave up on the item meanwhile: the copy goes.
    if (closing_) return;
    // The run is compared first: after a new Start the index may lie past the end of jobs_.
    if (run != run_ || jobs_[*index].state != State::Making) continue;
    jobs_[*index].copy = std::move(copy);
    jobs_[*index].state = State::Made;
  }
}

/*
 * Reads a printer's options through OptionDriver into lists of OptionEntry and marks which entries
 * can be chosen now. A list is read by asking for its count and element size, checking both,
 * fetching the raw bytes and decoding them by index. Sources and papers are remembered between
 * calls, while their enabled marks are worked out again for the current state. Paper flags are
 * kept per source, and processedSources_ tells which sources need no further read, so it is
 * cleared together with papers_. ApplyUserSizeRule needs the sources built and has to follow
 * BuildPaperList, which sets the paper marks afresh.
 */
#include "printing/PrintOptionLists.h"

#include "platform/zrpdsdk/ZarnoDeviceMode.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace zrpd;

constexpr int kQualityRecordSize = static_cast<int>(sizeof(QualityRecord));
constexpr int kRecordSize = 12;  // MediaRecord, SourceFlagsRecord
constexpr int32_t kSdkPaperUnusable = kPaperUnusableWithSource;
// A driver that answers more than this is not describing a real list.
constexpr int32_t kMaxEntries = 4096;
constexpr int32_t kMaxElementSize = 4096;

// Both limits together cap a buffer at 4096 × 4096 bytes, or 16 MiB. Zero passes, so a caller that
// needs entries tests for them itself.
bool PlausibleList(int32_t count, int32_t size) {
  return count >= 0 && count <= kMaxEntries && size >= 0 && size <= kMaxElementSize;
}

// A zero-filled buffer of count × size bytes, read from the driver's list of `item`. An empty
// list is not read: its buffer would be no buffer at all (a null pointer) for the driver.
bool ReadList(OptionDriver& driver, int32_t item, int32_t count, int32_t size, std::vector<char>* buffer) {
  buffer->assign(static_cast<size_t>(count) * static_cast<size_t>(size), 0);
  return buffer->empty() || driver.GetItemList(item, buffer->data());
}

// The count of `item`'s list equals `expected`: lists read into buffers sized by another list's
// count must agree with it, or the driver would write past the buffer.
bool CountMatches(OptionDriver& driver, int32_t item, size_t expected) {
  int32_t count = 0;
  // A refused query fails like a differing count. The sign is tested before the cast, where -1
  // would turn into a huge size_t.
  return driver.GetItemCount(item, &count) && count >= 0 && static_cast<size_t>(count) == expected;
}

// The zero-terminated wide string at `offset`, never reading past `maxChars` or the buffer.
QString WideNameAt(const std::vector<char>& buffer, size_t offset, size_t maxChars) {
  QString name;
  for (size_t i = 0; i < maxChars && offset + 2 * i + 1 < buffer.size(); ++i) {
    char16_t unit;
    // Copied bytewise because an offset into the byte buffer need not be aligned for a char16_t.
    std::memcpy(&unit, buffer.data() + offset + 2 * i, sizeof unit);
    if (!unit) break;
    name.append(QChar(unit));
  }
  return name;
}

template <typename T>
T RecordAt(const std::vector<char>& buffer, size_t offset) {
  T record{};
  // A record that would reach past the end comes back zero-filled, so the caller sees value 0 and
  // no flags.
  if (offset + sizeof(T) <= buffer.size()) std::memcpy(&record, buffer.data() + offset, sizeof(T));
  return record;
}

bool Contains(const std::vector<WORD>& ids, int32_t id) {
  // The id is cut to 16 bits to compare with the WORD ids the driver lists.
  return std::find(ids.begin(), ids.end(), static_cast<WORD>(id)) != ids.end();
}

OptionEntry* FindEntry(OptionList& list, int32_t value) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const OptionEntry& e) { return e.value == value; });
  return it == list.end() ? nullptr : &*it;
}

bool UsableWithSource(const OptionEntry& paper, int32_t source) {
  // A source that has reported nothing for this paper does not rule it out; only a recorded
  // unusable flag does.
  const auto flags = paper.flagsBySource.find(source);
  return flags == paper.flagsBySource.end() || !(flags->second & kSdkPaperUnusable);
}

}  // namespace

// Names and records come as two parallel lists, joined by index, so their counts must agree before
// either is read.
BOOL PrintOptionLists::BuildList2219(OptionDriver* driver) {
  if (!driver) return FALSE;
  list2219_.clear();
  int32_t size = 0;
  int32_t count = 0;
  if (!driver->GetItemElementSize(kMediaNames, &size) || !driver->GetItemCount(kMediaNames, &count)) return FALSE;
  if (!PlausibleList(count, size) || !CountMatches(*driver, kMediaType, static_cast<size_t>(count))) return FALSE;
  list2219_.resize(static_cast<size_t>(count));
  std::vector<char> names;
  std::vector<char> records;
  const bool namesRead = ReadList(*driver, kMediaNames, count, size, &names);
  const bool recordsRead = ReadList(*driver, kMediaType, count, kRecordSize, &records);
  // When a read fails the list keeps its length, with blank, disabled entries of value 0, and the
  // call still succeeds.
  if (!namesRead || !recordsRead || count == 0) return TRUE;
  // An odd element size is rounded down, so that each name starts on a whole character.
  const size_t stride = static_cast<size_t>(size) & ~size_t{1};
  for (size_t i = 0; i < list2219_.size(); ++i) {
    const auto record = RecordAt<MediaRecord>(records, i * kRecordSize);
    const bool usable = !(record.flags & kMediaUnusableWithSource);
    list2219_[i] = {WideNameAt(names, i * stride, stride / 2), record.value, record.flags, usable, {}, {}};
  }
  return TRUE;
}

// Unlike list 2219, an empty list is a failure here. One record carries both the id and, right
// after its four bytes, the name.
BOOL PrintOptionLists::BuildList2221(OptionDriver& driver) {
  list2221_.clear();
  int32_t count = 0;
  int32_t size = 0;
  if (!driver.GetItemCount(kPrintQuality, &count) || !driver.GetItemElementSize(kPrintQuality, &size)) return FALSE;
  // Records are read at their own stride, so a smaller element would leave the buffer.
  if (!PlausibleList(count, size) || count == 0 || size < kQualityRecordSize) return FALSE;
  std::vector<char> records;
  if (!ReadList(driver, kPrintQuality, count, size, &records)) return FALSE;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    const size_t offset = i * kQualityRecordSize;
    const auto id = RecordAt<int32_t>(records, offset);
    list2221_.push_back({WideNameAt(records, offset + sizeof(int32_t), kQualityNameChars), id, 0, true, {}, {}});
  }
  return TRUE;
}

BOOL PrintOptionLists::BuildSources(OptionDriver& driver, bool full) {
  if (full) {
    // Cleared before the first query, so a full read that fails leaves no sources of the previous
    // state behind.
    sources_.clear();
    QStringList names;
    std::vector<WORD> ids;
    if (!driver.GetCapabilityNames(DC_BINNAMES, kBinNameChars, &names)) return FALSE;
    if (!driver.GetCapabilityWords(DC_BINS, &ids) || ids.size() != static_cast<size_t>(names.size())) return FALSE;
    std::vector<char> records;
    if (!CountMatches(driver, kSourceFlags, ids.size()) ||
        !ReadList(driver, kSourceFlags, static_cast<int32_t>(ids.size()), kRecordSize, &records))
      return FALSE;
    for (size_t i = 0; i < ids.size(); ++i) {
      const auto record = RecordAt<SourceFlagsRecord>(records, i * kRecordSize);
      // Flags are taken only when the record at this index names the same source; otherwise they
      // stay 0. The entry starts disabled and is enabled by ReadAvailableSources below.
      sources_.push_back({names[static_cast<int>(i)], ids[i], record.id == ids[i] ? record.flags : 0, false, {}, {}});
    }
  }
  return ReadAvailableSources(driver);
}

// Refreshes only the enabled marks of the sources already held. All queries come before the loop,
// so a failure leaves the earlier marks as they were.
BOOL PrintOptionLists::ReadAvailableSources(OptionDriver& driver) {
  int32_t count = 0;
  if (!driver.GetItemCount(kAvailableSources, &count) || count <= 0 || !PlausibleList(count, sizeof(WORD)))
    return FALSE;
  std::vector<WORD> available(static_cast<size_t>(count), 0);
  if (!driver.GetItemList(kAvailableSources, available.data())) return FALSE;
  for (OptionEntry& source : sources_) source.enabled = Contains(available, source.value);
  return TRUE;
}

BOOL PrintOptionLists::BuildList2225(OptionDriver& driver, bool printerChanged) {
  if (!list2225_.empty() && !printerChanged) return TRUE;
  // Emptied before reading, so after a failure the next call finds an empty list and tries again
  // even without a printer change.
  list2225_.clear();
  int32_t size = 0;
  int32_t count = 0;
  if (!driver.GetItemElementSize(kRollWidthNames, &size) || !driver.GetItemCount(kRollWidthNames, &count))
    return FALSE;
  if (!PlausibleList(count, size) || !CountMatches(driver, kRollWidth, static_cast<size_t>(count))) return FALSE;
  std::vector<char> names;
  std::vector<char> values;
  if (!ReadList(driver, kRollWidthNames, count, size, &names) ||
      !ReadList(driver, kRollWidth, count, sizeof(int32_t), &values))
    return FALSE;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    const size_t offset = i * static_cast<size_t>(size);
    list2225_.push_back({WideNameAt(names, offset, static_cast<size_t>(size) / 2),
                         RecordAt<int32_t>(values, i * sizeof(int32_t)), 0, true, {}, {}});
  }
  return TRUE;
}

BOOL PrintOptionLists::BuildPaperList(OptionDriver& driver, bool printerChanged) {
  if (printerChanged) ClearPaperCache();
  // Every paper starts disabled, and only those listed for the current source can be enabled
  // again. A cached paper the driver no longer lists therefore stays in the cache but cannot be
  // chosen, and a failed query below leaves all of them disabled.
  for (OptionEntry& paper : papers_) paper.enabled = false;
  int32_t source = 0;
  if (!driver.GetItem(kPaperSource, &source)) return FALSE;
  std::vector<WORD> listed;
  if (!driver.GetCapabilityWords(DC_PAPERS, &listed)) return FALSE;
  // A source already learned needs no new flags, names or sizes; its recorded flags are enough to
  // set the marks.
  if (std::find(processedSources_.begin(), processedSources_.end(), source) != processedSources_.end()) {
    EnablePapersOfSource(listed, source);
    return TRUE;
  }
  return LearnPapersOfSource(driver, listed, source);
}

void PrintOptionLists::EnablePapersOfSource(const std::vector<WORD>& listed, int32_t source) {
  for (const WORD id : listed) {
    if (OptionEntry* paper = FindEntry(papers_, id)) paper->enabled = UsableWithSource(*paper, source);
  }
}

// A source seen for the first time: its papers join the cache with this source's flags. The
// source counts as processed only once everything was read, so a failed read is retried.
BOOL PrintOptionLists::LearnPapersOfSource(OptionDriver& driver, const std::vector<WORD>& listed, int32_t source) {
  // Names, flags and sizes are matched to the listed ids by position, so a list of another length
  // is refused before the cache is touched.
  QStringList names;
  std::vector<POINT> sizes;
  std::vector<int32_t> flags(listed.size(), 0);
  if (!driver.GetCapabilityNames(DC_PAPERNAMES, kPaperNameChars, &names) ||
      static_cast<size_t>(names.size()) != listed.size())
    return FALSE;
  if (!CountMatches(driver, kPaperFlags, listed.size()) ||
      (!flags.empty() && !driver.GetItemList(kPaperFlags, flags.data())))
    return FALSE;
  if (!driver.GetCapabilityPoints(DC_PAPERSIZE, &sizes) || sizes.size() != listed.size()) return FALSE;
  processedSources_.push_back(source);
  for (size_t j = 0; j < listed.size(); ++j) {
    OptionEntry* known = FindEntry(papers_, listed[j]);
    if (!known) {
      OptionEntry paper{names[static_cast<int>(j)], listed[j], flags[j], false, sizes[j], {}};
      // Inserting at the paper's own index keeps the driver's order. With A4 and A5 cached and A4,
      // Letter, A5 listed, Letter has j = 1 and lands between them. The min covers an index beyond
      // a shorter cache, and the pointer is taken from insert because the vector may have moved.
      known = &*papers_.insert(papers_.begin() + static_cast<std::ptrdiff_t>(std::min(j, papers_.size())), paper);
    }
    // A paper already known keeps its name, size and place; only this source's flags are added or
    // overwritten.
    known->flagsBySource[source] = flags[j];
    known->enabled = UsableWithSource(*known, source);
  }
  return TRUE;
}

int32_t PrintOptionLists::SourceFlags(int32_t id) const {
  const auto it = std::find_if(sources_.begin(), sources_.end(), [&](const OptionEntry& s) { return s.value == id; });
  return it == sources_.end() ? 0 : it->flags;
}

void PrintOptionLists::ApplyUserSizeRule(int32_t currentSourceId) {
  // An unknown source has flags 0, so it does not offer the user-defined size either.
  if (SourceFlags(currentSourceId) & kSourceAllowsUserSize) return;
  for (OptionEntry& paper : papers_) {
    if (paper.value == DMPAPER_USER) paper.enabled = false;
  }
}

BOOL PrintOptionLists::SetPaper(OptionDriver& driver, WORD id) const {
  if (!driver.HasDevMode()) return FALSE;
  PaperSelection selection{id, 0, 0};
  if (id == DMPAPER_USER) {
    const auto user = std::find_if(papers_.rbegin(), papers_.rend(), [](const OptionEntry& p) {
      return p.value == DMPAPER_USER;
    });
    if (user != papers_.rend()) {
      // The cached size holds the width in x and the length in y. Without a cached user entry both
      // stay 0.
      selection.length = static_cast<WORD>(user->size.y);
      selection.width = static_cast<WORD>(user->size.x);
    }
  }
  return driver.SetItem(kPaper, &selection);
}

void PrintOptionLists::ClearAll() {
  list2219_.clear();
  list2221_.clear();
  sources_.clear();
  list2225_.clear();
  ClearPaperCache();
}

void PrintOptionLists::ForgetPaperFlagsOfSource(int32_t source) {
  // The recorded flags stay in the papers until LearnPapersOfSource overwrites them at the next
  // build for this source.
  std::erase(processedSources_, source);
}

void PrintOptionLists::ClearPaperCache() {
  // Both go together: a source still marked processed would find no papers to enable in an empty
  // cache.
  papers_.clear();
  processedSources_.clear();
}

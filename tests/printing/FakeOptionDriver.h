/*
 * Answers driver queries from maps and vectors that a test fills beforehand, without checking that
 * they agree with each other. Item values and lists are looked up by item number; papers, their
 * names, sizes and flags come from the source stored under kPaperSource, so setting that item
 * switches them together. Reads of lists and capabilities are counted for tests to compare.
 */
#pragma once

// An option driver whose answers a test sets item by item, including answers no real driver
// would give: element sizes and counts that disagree, odd sizes, names without terminators.

#include "printing/OptionDriver.h"
#include "platform/zrpdsdk/ZarnoDeviceMode.h"

#include <QString>

#include <cstring>
#include <map>
#include <vector>

struct FakeList {
  int32_t size = 0;
  int32_t count = 0;
  std::vector<char> bytes;  // what a list read writes
};

// The papers one paper source lists, in DC_PAPERS order.
struct FakeSourcePapers {
  std::vector<WORD> ids;
  QStringList names;
  std::vector<POINT> sizes;
  std::vector<int32_t> flags;
};

class FakeOptionDriver : public OptionDriver {
 public:
  bool HasDevMode() const override { return devMode; }
  BOOL GetItem(int32_t item, void* value) override {
    const auto it = values.find(item);
    if (it == values.end()) return FALSE;
    std::memcpy(value, &it->second, sizeof(int32_t));
    return TRUE;
  }
  // A paper selection is kept whole in lastPaper, where a test can inspect it, and does not reach
  // `values`; other items are stored as plain 32-bit integers, whatever their value.
  BOOL SetItem(int32_t item, void* value) override {
    if (item == zrpd::kPaper) {
      std::memcpy(&lastPaper, value, sizeof lastPaper);
      return TRUE;
    }
    std::memcpy(&values[item], value, sizeof(int32_t));
    return TRUE;
  }
  // The read is counted even when it then fails. The copy follows bytes.size(), not the declared
  // size and count, so the caller's buffer must hold whatever bytes the test supplied.
  BOOL GetItemList(int32_t item, void* list) override {
    ++listReads[item];
    if (item == zrpd::kPaperFlags) {
      const std::vector<int32_t>& flags = Current().flags;
      std::memcpy(list, flags.data(), flags.size() * sizeof(int32_t));
      return TRUE;
    }
    const auto it = lists.find(item);
    if (it == lists.end()) return FALSE;
    std::memcpy(list, it->second.bytes.data(), it->second.bytes.size());
    return TRUE;
  }
  BOOL GetItemCount(int32_t item, int32_t* count) override {
    if (item == zrpd::kPaperFlags) return *count = static_cast<int32_t>(Current().flags.size()), TRUE;
    const auto it = lists.find(item);
    if (it == lists.end()) return FALSE;
    *count = it->second.count;
    return TRUE;
  }
  BOOL GetItemElementSize(int32_t item, int32_t* size) override {
    const auto it = lists.find(item);
    if (it == lists.end()) return FALSE;
    *size = it->second.size;
    return TRUE;
  }
  // Any capability other than DC_BINNAMES gets the current source's paper names. An empty answer
  // still overwrites *names before FALSE is returned.
  BOOL GetCapabilityNames(WORD capability, int, QStringList* names) override {
    ++capabilityReads[capability];
    *names = capability == DC_BINNAMES ? binNames : Current().names;
    return !names->isEmpty();
  }
  BOOL GetCapabilityWords(WORD capability, std::vector<WORD>* words) override {
    ++capabilityReads[capability];
    *words = capability == DC_BINS ? bins : Current().ids;
    return !words->empty();
  }
  BOOL GetCapabilityPoints(WORD capability, std::vector<POINT>* points) override {
    ++capabilityReads[capability];
    *points = Current().sizes;
    return !points->empty();
  }

  // Both lookups insert what they miss: with no source set, this selects source 0 and an empty set
  // of papers instead of failing.
  const FakeSourcePapers& Current() { return papersBySource[values[zrpd::kPaperSource]]; }

  bool devMode = true;
  std::map<int32_t, int32_t> values;
  std::map<int32_t, FakeList> lists;
  QStringList binNames;
  std::vector<WORD> bins;
  std::map<int32_t, FakeSourcePapers> papersBySource;
  std::map<int32_t, int> listReads;
  std::map<WORD, int> capabilityReads;
  zrpd::PaperSelection lastPaper{};
};

// A list of fixed-width wide-string elements of `size` bytes each, written as the driver does
// (a name that fills its element has no terminator).
inline FakeList WideNames(const QStringList& names, int32_t size) {
  // With a size of 8, "A4" takes 4 bytes and leaves 4 zeros, while "Glossy" is cut to its first 4
  // characters and has no terminator.
  FakeList list{size, static_cast<int32_t>(names.size()), std::vector<char>(names.size() * size, 0)};
  for (int i = 0; i < names.size(); ++i) {
    const size_t bytes = std::min<size_t>(names[i].size() * 2, size);
    std::memcpy(list.bytes.data() + i * size, names[i].utf16(), bytes);
  }
  return list;
}

template <typename T>
FakeList Records(const std::vector<T>& records) {
  FakeList list{static_cast<int32_t>(sizeof(T)), static_cast<int32_t>(records.size()),
                std::vector<char>(records.size() * sizeof(T))};
  if (!records.empty()) std::memcpy(list.bytes.data(), records.data(), list.bytes.size());  // no null pointers
  return list;
}

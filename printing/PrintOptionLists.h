#pragma once

// The five option lists of the print configuration dialog, read from the printer: lists 2219,
// 2221 and 2225 of the driver library, the paper sources and the paper sizes. The paper list is
// a cache that grows with every paper source seen, keeping each paper's flags per source.

#include "printing/OptionDriver.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

struct OptionEntry {
  QString name;
  int32_t value = 0;  // the value, id, source id or paper id the combo carries as item data
  int32_t flags = 0;  // list 2219 and sources: the driver's flags
  bool enabled = false;
  POINT size{};                          // papers: x and y in tenths of a millimetre
  std::map<int32_t, int32_t> flagsBySource;  // papers: the paper flags each source reported
};

using OptionList = std::vector<OptionEntry>;

class PrintOptionLists {
 public:
  BOOL BuildList2219(OptionDriver* driver);
  BOOL BuildList2221(OptionDriver& driver);
  // `full` re-reads the sources; otherwise only which of them are available now.
  BOOL BuildSources(OptionDriver& driver, bool full);
  // Read only when empty or after a printer change.
  BOOL BuildList2225(OptionDriver& driver, bool printerChanged);
  BOOL BuildPaperList(OptionDriver& driver, bool printerChanged);

  // The flags of the first source with this id, 0 when there is none.
  int32_t SourceFlags(int32_t id) const;
  // The user-defined size is offered only by sources that allow it.
  void ApplyUserSizeRule(int32_t currentSourceId);
  // Applies a paper id; the user-defined size carries the size the cache knows for it.
  BOOL SetPaper(OptionDriver& driver, WORD id) const;

  // A new printer: every list and the paper cache start empty.
  void ClearAll();
  void ClearPaperCache();
  // The source's papers are read again at the next build: a change of another setting (the
  // roll width) changed which of them the printer takes.
  void ForgetPaperFlagsOfSource(int32_t source);

  const OptionList& List2219() const { return list2219_; }
  const OptionList& List2221() const { return list2221_; }
  const OptionList& Sources() const { return sources_; }
  const OptionList& List2225() const { return list2225_; }
  const OptionList& Papers() const { return papers_; }
  const std::vector<int32_t>& ProcessedSources() const { return processedSources_; }

 private:
  BOOL ReadAvailableSources(OptionDriver& driver);
  void EnablePapersOfSource(const std::vector<WORD>& listed, int32_t source);
  BOOL LearnPapersOfSource(OptionDriver& driver, const std::vector<WORD>& listed, int32_t source);

  OptionList list2219_;
  OptionList list2221_;
  OptionList sources_;
  OptionList list2225_;
  OptionList papers_;
  std::vector<int32_t> processedSources_;
};

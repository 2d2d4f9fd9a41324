// The item contract of the driver library, answered from the printer's PPD: paper sources from
// InputSlot, the driver lists and options from the ZR* options, flags and availability from
// the PPD's constraints, custom-size limits from the custom page size parameters, forms from
// the spooler's forms database of the printer.

#include "platform/zrpdsdk/Session.h"
#include "platform/zrpdsdk/ZarnoDeviceMode.h"

#include <cups/cups.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace zrpd {
namespace {

// Not looked up in the PPD: JobFlag keeps it among the choices stored in the device mode, so it
// travels with the settings.
const QByteArray kJobFlagKey = "x-zarno-job-flag";

// One request of RunItem, handed unchanged to the function of its item. It owns nothing and must
// not outlive the caller's driver, device mode and value.
struct Call {
  PpdDriver& driver;
  int32_t operation;
  DEVMODEW* devMode;
  void* value;

  // The cast is unchecked: item and operation together decide what `value` points to, so a
  // function must have settled the operation before it calls this.
  template <typename T>
  T& As() const { return *static_cast<T*>(value); }
};

// A copy of the caller's device mode that replaces it only when a change is accepted.
class ScratchDevMode {
 public:
  // Copies the driver's own bytes along with the public settings, so the original must be
  // kDevModeSize bytes long.
  explicit ScratchDevMode(const DEVMODEW* original) : bytes_(kDevModeSize) {
    std::memcpy(bytes_.data(), original, kDevModeSize);
  }
  DEVMODEW* get() { return reinterpret_cast<DEVMODEW*>(bytes_.data()); }
  void CommitTo(DEVMODEW* target) const { std::memcpy(target, bytes_.data(), kDevModeSize); }

 private:
  std::vector<char> bytes_;
};

std::vector<QByteArray> ConflictingOptions(const PpdDriver& driver, const char* option, const char* choice) {
  cups_option_t* conflicts = nullptr;
  // libcups tests the choice against what is marked in the PPD at this moment, so the caller must
  // have marked the device mode first. The choice itself need not be marked, which lets the list
  // functions try one choice after another.
  const int count = cupsGetConflicts(driver.Ppd(), option, choice, &conflicts);
  std::vector<QByteArray> names;
  // The names are copied, since cupsFreeOptions releases the originals.
  for (int i = 0; i < count; ++i) names.push_back(conflicts[i].name);
  cupsFreeOptions(count, conflicts);
  return names;
}

// True when the option's choice in `devMode` collides with another of its settings.
bool Collides(const PpdDriver& driver, const DEVMODEW* devMode, const char* option) {
  driver.Mark(devMode);
  ppd_choice_t* marked = ppdFindMarkedChoice(driver.Ppd(), option);
  // An option with no marked choice has nothing to collide with.
  return marked && !ConflictingOptions(driver, option, marked->choice).empty();
}

// Applies `change` to a copy of the device mode and keeps it when it succeeded and made no
// collision for `option`.
int32_t ChangeChecked(const Call& call, const char* option, const std::function<bool(DEVMODEW*)>& change) {
  ScratchDevMode scratch(call.devMode);
  // Only collisions of `option` itself refuse the change; a conflict between two other settings
  // does not block it. Either way the PPD stays marked with the scratch settings, which is why the
  // functions that look for conflicts mark the device mode again.
  if (!change(scratch.get()) || Collides(call.driver, scratch.get(), option)) return kRefused;
  scratch.CommitTo(call.devMode);
  return kOk;
}

ppd_option_t* FindOption(const PpdDriver& driver, const char* option) { return ppdFindOption(driver.Ppd(), option); }

// Base 0 reads both notations a PPD may use: "0x40" gives 64 and "100" gives 100. Text that is not
// a number, the empty one included, gives 0.
int ParseInt(const QByteArray& text) { return text.trimmed().toInt(nullptr, 0); }

// Writes a count as well as a size; both are a single int32_t.
int32_t WriteElementSize(const Call& call, int32_t size) {
  call.As<int32_t>() = size;
  return kOk;
}

template <typename T>
int32_t AnswerList(const Call& call, const std::vector<T>& list) {
  // A caller asks for the size, then the count, then the list, and provides size times count
  // bytes: three int32_t values answer 4, 3 and 12 bytes of data. The entries are copied as raw
  // bytes, so T must be a plain record.
  switch (call.operation) {
    case kElementSize: return WriteElementSize(call, sizeof(T));
    case kElementCount: return WriteElementSize(call, static_cast<int32_t>(list.size()));
    case kGetList:
      // An empty vector may have a null data pointer, which memcpy must not be given.
      if (!list.empty()) std::memcpy(call.value, list.data(), list.size() * sizeof(T));
      return kOk;
    default: return kUnsupported;
  }
}

// Wide-string entries of a fixed width, each zero-terminated.
int32_t AnswerNames(const Call& call, const QStringList& names, int chars) {
  switch (call.operation) {
    case kElementSize: return WriteElementSize(call, chars * static_cast<int32_t>(sizeof(char16_t)));
    case kElementCount: return WriteElementSize(call, static_cast<int32_t>(names.size()));
    case kGetList: {
      auto* entries = static_cast<char16_t*>(call.value);
      for (int i = 0; i < names.size(); ++i) {
        // One unit is kept for the terminator, so with 32 units an entry is 64 bytes and a name
        // has at most 31. What lies behind the terminator is left as the caller had it.
        const QString name = names[i].left(chars - 1);
        std::memcpy(entries + static_cast<size_t>(i) * chars, name.utf16(), name.size() * sizeof(char16_t));
        entries[static_cast<size_t>(i) * chars + name.size()] = 0;
      }
      return kOk;
    }
    default: return kUnsupported;
  }
}

// An option whose choices are numbers: the item's value is the chosen number.
int32_t NumericOption(const Call& call, const char* option) {
  ppd_option_t* ppdOption = FindOption(call.driver, option);
  if (!ppdOption) return kNotAvailable;
  switch (call.operation) {
    case kGetValue: call.As<int32_t>() = ParseInt(call.driver.Choice(call.devMode, option)); return kOk;
    case kSetValue: {
      // The number has to come out as the PPD spells the choice, since SetChoice is given this
      // decimal text.
      const QByteArray choice = QByteArray::number(call.As<int32_t>());
      return ChangeChecked(call, option, [&](DEVMODEW* dm) { return call.driver.SetChoice(dm, option, choice); });
    }
    default: {
      std::vector<int32_t> values;
      // Values come in the order of the PPD's choices, as the names from OptionNames do, so entry
      // i of both lists belongs to the same choice.
      for (int i = 0; i < ppdOption->num_choices; ++i) values.push_back(ParseInt(ppdOption->choices[i].choice));
      return AnswerList(call, values);
    }
  }
}

QStringList ChoiceNames(const PpdDriver& driver, const char* option) {
  QStringList names;
  if (ppd_option_t* ppdOption = FindOption(driver, option))
    for (int i = 0; i < ppdOption->num_choices; ++i) names << QString::fromUtf8(ppdOption->choices[i].text);
  return names;
}

int32_t OptionNames(const Call& call, const char* option, int chars) {
  // Needed because ChoiceNames gives an empty list for a missing option, which would look like an
  // option without choices.
  if (!FindOption(call.driver, option)) return kNotAvailable;
  return AnswerNames(call, ChoiceNames(call.driver, option), chars);
}

// The borderless item also takes the dialog's other values: 1 means borderless, 4 and 5
// borderless with the extension. The device mode holds the PPD's own choice for each.
int32_t Borderless(const Call& call) {
  if (call.operation != kSetValue) return NumericOption(call, "ZRBorderless");
  int32_t value = call.As<int32_t>();
  // Setting 1 stores 3, and setting 4 or 5 stores 6; other values pass unchanged. Reading answers
  // the stored choice, so a caller that set 4 gets 6 back. The mapped number is a local one, so
  // the caller's value is not altered.
  if (value == 1) value = 3;
  if (value == 4 || value == 5) value = 6;
  return NumericOption({call.driver, call.operation, call.devMode, &value}, "ZRBorderless");
}

int32_t IntAttribute(const Call& call, const char* keyword) {
  if (call.operation != kGetValue) return kUnsupported;
  const QByteArray text = call.driver.PpdFile().Attribute(keyword);
  // An absent attribute is reported instead of being read as 0, which ParseInt would make of it.
  if (text.isEmpty()) return kNotAvailable;
  call.As<int32_t>() = ParseInt(text);
  return kOk;
}

int32_t SizeLimit(const Call& call, SIZE size) {
  if (call.operation != kGetValue) return kUnsupported;
  if (!call.driver.HasCustomSize()) return kNotAvailable;
  // The value must have room for two int32_t: the width first, then the height.
  auto* pair = static_cast<int32_t*>(call.value);
  pair[0] = size.cx;
  pair[1] = size.cy;
  return kOk;
}

int32_t Validate(const Call& call) {
  if (call.operation != kValidate) return kUnsupported;
  // Mark answers 0 when the settings agree with one another, so the marking doubles as the check.
  return call.driver.Mark(call.devMode) == 0 ? kOk : kRefused;
}

int32_t MediaType(const Call& call) {
  ppd_option_t* option = FindOption(call.driver, "ZRMediaType");
  if (!option) return kNotAvailable;
  // A media type without an attribute of its own has flags 0.
  auto flagsOf = [&](const QByteArray& choice) { return ParseInt(call.driver.PpdFile().Attribute("ZarnoMediaFlags", choice)); };
  switch (call.operation) {
    case kGetValue: {
      const QByteArray choice = call.driver.Choice(call.devMode, "ZRMediaType");
      // These are the PPD's flags alone; kMediaUnusableWithSource is added only in the list below.
      call.As<MediaRecord>() = {ParseInt(choice), 0, flagsOf(choice)};
      return kOk;
    }
    case kSetValue: {
      // Only the record's value is read for a change; its flags are ignored.
      const QByteArray choice = QByteArray::number(call.As<MediaRecord>().value);
      return ChangeChecked(call, "ZRMediaType",
                           [&](DEVMODEW* dm) { return call.driver.SetChoice(dm, "ZRMediaType", choice); });
    }
    default: {
      // The list tells which media the current paper source cannot feed, as the paper list does.
      call.driver.Mark(call.devMode);
      std::vector<MediaRecord> records;
      for (int i = 0; i < option->num_choices; ++i) {
        const char* choice = option->choices[i].choice;
        int32_t flags = flagsOf(choice);
        // A conflict with another option, say the print quality, does not set the flag: it speaks
        // of the paper source only.
        for (const QByteArray& other : ConflictingOptions(call.driver, "ZRMediaType", choice))
          if (other == "InputSlot") flags |= kMediaUnusableWithSource;
        records.push_back({ParseInt(choice), 0, flags});
      }
      return AnswerList(call, records);
    }
  }
}

QualityRecord MakeQualityRecord(const ppd_choice_t& choice) {
  // Starting from zeros ends the name, which is cut one unit short of its field, and clears the
  // rest of the field.
  QualityRecord record{};
  record.id = ParseInt(choice.choice);
  const QString name = QString::fromUtf8(choice.text).left(kQualityNameChars - 1);
  std::memcpy(record.name, name.utf16(), name.size() * sizeof(char16_t));
  return record;
}

int32_t PrintQuality(const Call& call) {
  ppd_option_t* option = FindOption(call.driver, "ZRQuality");
  if (!option) return kNotAvailable;
  switch (call.operation) {
    case kGetValue: {
      ppd_choice_t* choice = ppdFindChoice(option, call.driver.Choice(call.devMode, "ZRQuality").constData());
      // The record needs the choice's text, so a device mode whose quality is not among the PPD's
      // choices cannot be answered.
      if (!choice) return kRefused;
      call.As<QualityRecord>() = MakeQualityRecord(*choice);
      return kOk;
    }
    case kSetValue: {
      // The id alone selects the quality; the name in the caller's record is not looked at.
      const QByteArray choice = QByteArray::number(call.As<QualityRecord>().id);
      return ChangeChecked(call, "ZRQuality", [&](DEVMODEW* dm) { return call.driver.SetChoice(dm, "ZRQuality", choice); });
    }
    default: {
      std::vector<QualityRecord> records;
      for (int i = 0; i < option->num_choices; ++i) records.push_back(MakeQualityRecord(option->choices[i]));
      return AnswerList(call, records);
    }
  }
}

int32_t BorderlessRolls(const Call& call) {
  std::vector<BorderlessRollRecord> records;
  // simplified() turns runs of blanks into one, so " 610  914 " gives 610 and 914. Splitting an
  // empty attribute still yields one empty part, which the test below drops, so such a PPD answers
  // an empty list.
  for (const QByteArray& value : call.driver.PpdFile().Attribute("ZarnoBorderlessExtension").simplified().split(' '))
    if (!value.isEmpty()) records.push_back({ParseInt(value), {}});
  return AnswerList(call, records);
}

int32_t JobFlag(const Call& call) {
  OptionChoices choices = ReadChoices(call.devMode);
  if (call.operation == kGetValue) {
    // A device mode in which the flag was never set reads as 0.
    call.As<int32_t>() = ParseInt(choices.value(kJobFlagKey, "0"));
    return kOk;
  }
  if (call.operation != kSetValue) return kUnsupported;
  const int32_t flag = call.As<int32_t>();
  if (flag != 0 && flag != 1) return kRefused;
  choices.insert(kJobFlagKey, QByteArray::number(flag));
  // No conflict check is made here, unlike for the PPD's options, as the constraints are not
  // consulted for this key. The write itself can fail, and that is passed on as a refusal.
  return WriteChoices(call.devMode, choices) ? kOk : kRefused;
}

int32_t PaperSource(const Call& call) {
  if (call.operation == kGetValue) {
    // The field is signed but ids are WORDs: without the cast an id of 32769 would come back as
    // -32767.
    call.As<int32_t>() = static_cast<WORD>(call.devMode->dmDefaultSource);
    return kOk;
  }
  if (call.operation != kSetValue) return kUnsupported;
  const WORD id = static_cast<WORD>(call.As<int32_t>());
  return ChangeChecked(call, "InputSlot", [&](DEVMODEW* dm) { return call.driver.SelectSource(dm, id); });
}

int32_t CurrentSourceFlags(const Call& call) {
  // The leading :: picks the spooler's record, because the function PaperSource above hides that
  // name here. A source the printer does not have gets flags 0, so it counts neither as a roll nor
  // as one that takes user sizes.
  for (const ::PaperSource& source : call.driver.Sources())
    if (source.id == static_cast<WORD>(call.devMode->dmDefaultSource)) return source.flags;
  return 0;
}

// A source that feeds from a roll (the PPD's flag 0x100 with roll widths, 0x40).
constexpr int32_t kRollFeed = 0x100 | 0x40;

// The largest custom size: from a roll, no wider than the roll the device mode says is loaded.
SIZE LargestCustomSize(const Call& call) {
  SIZE largest = call.driver.CustomMaximum();
  // Both bits must be set, so a source with just one of them keeps the full custom maximum.
  if ((CurrentSourceFlags(call) & kRollFeed) == kRollFeed) {
    const int rollWidth = ParseInt(call.driver.Choice(call.devMode, "ZRRollWidth"));
    // The choice times ten is in the unit of the maximum: a choice of 610 with a maximum of 11180
    // gives 6100. A choice that reads as 0 sets no limit, and the length is not touched.
    if (rollWidth > 0) largest.cx = std::min<int32_t>(largest.cx, rollWidth * 10);
  }
  return largest;
}

int32_t SourceFlags(const Call& call) {
  std::vector<SourceFlagsRecord> records;
  for (const ::PaperSource& source : call.driver.Sources()) records.push_back({source.id, {}, source.flags});
  return AnswerList(call, records);
}

// Sources that the media and other settings allow; the paper is chosen after the source.
int32_t AvailableSources(const Call& call) {
  call.driver.Mark(call.devMode);
  std::vector<WORD> ids;
  for (const ::PaperSource& source : call.driver.Sources()) {
    bool available = true;
    // A source that clashes only with the page size stays in the list; one that also clashes with
    // the media type drops out.
    for (const QByteArray& other : ConflictingOptions(call.driver, "InputSlot", source.keyword.constData()))
      available = available && (other == "PageSize" || other == "PageRegion");
    if (available) ids.push_back(source.id);
  }
  return AnswerList(call, ids);
}

// The user-defined paper has no choice in the PPD, so it has no keyword by which constraints could
// name it.
bool IsUserSizePaper(const Paper& paper) { return paper.keyword.isEmpty(); }

int32_t PaperFlags(const Call& call) {
  const bool sourceTakesUserSizes = CurrentSourceFlags(call) & kSourceAllowsUserSize;
  call.driver.Mark(call.devMode);
  std::vector<int32_t> flags;
  for (const Paper& paper : call.driver.Papers(call.devMode)) {
    // The source's flag alone decides for the user-defined paper; for the others the PPD's
    // constraints against InputSlot do. The flags follow the order of Papers for this device mode,
    // which is also the order of DC_PAPERS.
    bool unusable = IsUserSizePaper(paper) && !sourceTakesUserSizes;
    if (!IsUserSizePaper(paper))
      for (const QByteArray& other : ConflictingOptions(call.driver, "PageSize", paper.keyword.constData()))
        unusable = unusable || other == "InputSlot";
    flags.push_back(unusable ? kPaperUnusableWithSource : 0);
  }
  return AnswerList(call, flags);
}

int32_t SelectPaper(const Call& call) {
  if (call.operation != kSetValue) return kUnsupported;
  const PaperSelection selection = call.As<PaperSelection>();
  const std::optional<Paper> paper = call.driver.FindPaper(selection.id, nullptr);
  // An unknown id and a user size on a source that does not take one are refused before the device
  // mode is copied.
  if (!paper || (IsUserSizePaper(*paper) && !(CurrentSourceFlags(call) & kSourceAllowsUserSize))) return kRefused;
  return ChangeChecked(call, "PageSize", [&](DEVMODEW* dm) {
    return call.driver.SelectPaper(dm, selection.id, selection.width, selection.length);
  });
}

// A form name: at most kFormNameChars - 1 characters, terminated inside its field.
std::optional<QString> FormName(const char16_t* text) {
  // Reads no further than the field, so a name without a terminator is refused, as an empty one
  // is.
  for (int length = 0; length < kFormNameChars; ++length)
    if (text[length] == 0) return length > 0 ? std::optional<QString>(QString::fromUtf16(text, length)) : std::nullopt;
  return std::nullopt;
}

int32_t AddForm(const Call& call) {
  if (call.operation != kExecute) return kUnsupported;
  const FormRecord& record = call.As<FormRecord>();
  const std::optional<QString> name = FormName(record.name);
  // Takes the loaded roll into account, so a form wider than that roll is refused even if the
  // printer could print it from another.
  const SIZE maximum = LargestCustomSize(call);
  if (!name || !call.driver.HasCustomSize() || record.width <= 0 || record.height <= 0 ||
      record.width > maximum.cx || record.height > maximum.cy)
    return kRefused;
  return call.driver.Forms().Add(*name, record.width, record.height) ? kOk : kRefused;
}

int32_t DeleteForm(const Call& call) {
  if (call.operation != kExecute) return kUnsupported;
  // Here the value is the bare name, not a FormRecord as for adding.
  const std::optional<QString> name = FormName(static_cast<const char16_t*>(call.value));
  return name && call.driver.Forms().Remove(*name) ? kOk : kRefused;
}

}  // namespace

int32_t RunItem(PpdDriver& driver, int32_t operation, int32_t item, DEVMODEW* devMode, void* value) {
  const Call call{driver, operation, devMode, value};
  // Validation alone takes no value; every other operation reads or writes one.
  if (!value && operation != kValidate) return kUnsupported;
  // The limits are worked out before SizeLimit looks at the operation, so `devMode` must be a full
  // device mode even for a call that ends as unsupported. Which operations an item takes is left
  // to its function.
  switch (item) {
    case kDevModeCheck: return Validate(call);
    case kDriverOption: return NumericOption(call, "ZRUnidirectional");
    case kPrinterClass: return IntAttribute(call, "ZarnoPrinterClass");
    case kSourceFlags: return SourceFlags(call);
    case kCustomSizeMaximum: return SizeLimit(call, LargestCustomSize(call));
    case kCustomSizeMinimum: return SizeLimit(call, driver.CustomMinimum());
    case kMediaNames: return OptionNames(call, "ZRMediaType", kMediaNameChars);
    case kPaper: return SelectPaper(call);
    case kPaperSource: return PaperSource(call);
    case kAddForm: return AddForm(call);
    case kDeleteForm: return DeleteForm(call);
    case kPaperFlags: return PaperFlags(call);
    case kPaperFilter: return NumericOption(call, "ZRPaperFilter");
    case kMediaType: return MediaType(call);
    case kAvailableSources: return AvailableSources(call);
    case kBorderless: return Borderless(call);
    case kBorderlessRolls: return BorderlessRolls(call);
    case kRollWidth: return NumericOption(call, "ZRRollWidth");
    case kRollWidthNames: return OptionNames(call, "ZRRollWidth", kRollWidthNameChars);
    case kJobFlag: return JobFlag(call);
    case kPrintQuality: return PrintQuality(call);
    case kPanelMode: return NumericOption(call, "ZRPanelMode");
    default: return kUnsupported;
  }
}

}  // namespace zrpd

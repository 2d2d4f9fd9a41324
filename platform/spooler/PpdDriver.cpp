/*
 * Builds numbered lists of papers and paper sources from a queue's PPD, and turns a device mode
 * back into PPD choices, page geometry and job options. A device mode keeps its paper and source
 * as ids in fixed fields, and its other options as keyword and choice pairs that go through
 * ReadChoices and WriteChoices. Both lists are rebuilt on each call, so a stored id means
 * something only while the PPD and the forms yield the same list. FillDefaults starts a device
 * mode, Merge and the setters change it, and Mark, Geometry and JobOptionsOf read it. Mark also
 * leaves its marks in the PPD that ppd_ shares.
 */
#include "platform/spooler/PpdDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// The spooler's well-known paper and source ids for the PPD's standard names.
const std::map<QByteArray, WORD> kStandardPaperIds = {
    {"Letter", 1},  {"Tabloid", 3}, {"Ledger", 4}, {"Legal", 5},  {"Statement", 6}, {"Executive", 7},
    {"A3", 8},      {"A4", 9},      {"A5", 11},    {"B4", 12},    {"B5", 13},       {"Folio", 14},
    {"Quarto", 15}, {"10x14", 16},  {"11x17", 17}, {"Env10", 20}, {"EnvDL", 27},    {"EnvC5", 28},
    {"ISOB4", 42},  {"A2", 66},     {"A6", 70},
};
const std::map<QByteArray, WORD> kStandardSourceIds = {
    {"Upper", 1},  {"Lower", 2},   {"Middle", 3},        {"Manual", 4},   {"Envelope", 5},
    {"Auto", 7},   {"Tractor", 8}, {"LargeCapacity", 11}, {"Cassette", 14},
};
// Counts up only over sizes missing from the table above: the first such size gets 0x200, the next
// 0x201.
constexpr WORD kFirstOtherPaperId = 0x200;
// Added to the choice's position in InputSlot, where standard names take up positions too: an
// unlisted choice at index 2 gets 0x102.
constexpr WORD kFirstOtherSourceId = 0x100;

const char kPaperFilterOption[] = "ZRPaperFilter";
const char kBorderlessOption[] = "ZRBorderless";
// Device-mode keys with this prefix are the driver library's own state, not PPD options.
const char kDriverStatePrefix[] = "x-";

// Paper and source live in the device mode's own fields, so FillDefaults keeps these keywords out
// of the stored choices.
bool IsPaperOrSourceOption(const char* keyword) {
  return !strcmp(keyword, "PageSize") || !strcmp(keyword, "PageRegion") || !strcmp(keyword, "InputSlot");
}

int ParseInt(const QByteArray& text, int fallback) {
  bool ok = false;
  // Base 0 lets the prefix decide: "0x80" gives 128 and "010" gives 8. Empty text or trailing
  // letters give the fallback.
  const int value = text.trimmed().toInt(&ok, 0);
  return ok ? value : fallback;
}

void SetPaperFields(DEVMODEW* devMode, const Paper& paper) {
  // Ids are unsigned but the field is signed, so code that reads it back casts to WORD before
  // comparing.
  devMode->dmPaperSize = static_cast<int16_t>(paper.id);
  devMode->dmPaperWidth = static_cast<uint16_t>(paper.width);
  devMode->dmPaperLength = static_cast<uint16_t>(paper.length);
  std::memset(devMode->dmFormName, 0, sizeof devMode->dmFormName);
  // The cut to 31 UTF-16 units leaves room for the terminator, which the zero fill above supplies.
  const QString name = paper.name.left(31);
  std::memcpy(devMode->dmFormName, name.utf16(), name.size() * sizeof(char16_t));
}

// The 'g' format drops trailing zeros and ignores the locale: 2100 gives "210" and 2159 gives
// "215.9".
QByteArray TenthsAsMillimetres(int tenths) { return QByteArray::number(tenths / 10.0, 'g', 10); }

}  // namespace

// 72 points and 254 tenths of a millimetre both make an inch. Letter's 612 points become 2159; 595
// points become 2099.03, rounded to 2099.
int PointsToTenths(double points) { return static_cast<int>(std::lround(points * 254.0 / 72.0)); }
double TenthsToPoints(int tenths) { return tenths * 72.0 / 254.0; }

std::unique_ptr<PpdDriver> PpdDriver::Open(const QString& queue) {
  std::shared_ptr<QueuePpd> ppd = QueuePpd::Fetch(queue);
  if (!ppd) return nullptr;
  return ForPpd(queue, std::move(ppd));
}

std::unique_ptr<PpdDriver> PpdDriver::ForPpd(const QString& queue, std::shared_ptr<QueuePpd> ppd) {
  return std::unique_ptr<PpdDriver>(new PpdDriver(queue, std::move(ppd)));
}

PpdDriver::PpdDriver(const QString& queue, std::shared_ptr<QueuePpd> ppd)
    : queue_(queue), ppd_(std::move(ppd)), forms_(queue) {}

// CreateDCW compares a caller's driver name with this text, so a change in the order of preference
// makes it refuse names it accepted before.
QString PpdDriver::DriverName() const {
  const char* name = Ppd()->nickname ? Ppd()->nickname : Ppd()->modelname;
  return QString::fromUtf8(name ? name : "");
}

WORD PpdDriver::DriverVersion() const {
  return static_cast<WORD>(ParseInt(ppd_->Attribute("ZarnoDriverVersion"), 0));
}

int PpdDriver::Resolution() const {
  // Takes the horizontal figure: "600x1200dpi" and "600dpi" both give 600. A missing or unreadable
  // attribute gives 0, which becomes 300 below.
  const int dpi = ParseInt(ppd_->Attribute("DefaultResolution").split('x').first().replace("dpi", ""), 0);
  return dpi > 0 ? dpi : 300;
}

bool PpdDriver::HasCustomSize() const { return Ppd()->variable_sizes != 0; }

SIZE PpdDriver::CustomMinimum() const {
  return {PointsToTenths(Ppd()->custom_min[0]), PointsToTenths(Ppd()->custom_min[1])};
}

SIZE PpdDriver::CustomMaximum() const {
  return {PointsToTenths(Ppd()->custom_max[0]), PointsToTenths(Ppd()->custom_max[1])};
}

// The PPD's sizes come first in its own order, then the user-defined size, then the forms.
// FindPaper takes the first match, so this order also decides between equal ids.
std::vector<Paper> PpdDriver::AllPapers(const DEVMODEW* devMode) const {
  std::vector<Paper> papers;
  ppd_option_t* pageSize = ppdFindOption(Ppd(), "PageSize");
  WORD otherId = kFirstOtherPaperId;
  for (int i = 0; i < Ppd()->num_sizes; ++i) {
    const ppd_size_t& size = Ppd()->sizes[i];
    // The PPD's own custom entry is left out because the user-defined paper below stands for it.
    if (!strcmp(size.name, "Custom")) continue;
    Paper paper;
    const auto standard = kStandardPaperIds.find(size.name);
    // An id outside the table depends on position, not name: reordering the PPD's sizes changes
    // what a saved device mode selects.
    paper.id = standard != kStandardPaperIds.end() ? standard->second : otherId++;
    ppd_choice_t* choice = pageSize ? ppdFindChoice(pageSize, size.name) : nullptr;
    paper.name = QString::fromUtf8(choice ? choice->text : size.name);
    paper.width = PointsToTenths(size.width);
    paper.length = PointsToTenths(size.length);
    paper.keyword = size.name;
    paper.group = ParseInt(ppd_->Attribute("ZarnoPaperGroup", size.name), 0);
    papers.push_back(paper);
  }
  // Forms have no PPD keyword and reach the printer as custom sizes, so they are listed only where
  // the PPD allows those.
  if (HasCustomSize()) {
    Paper user{DMPAPER_USER, QStringLiteral("User-defined size"), CustomMinimum().cx, CustomMinimum().cy, {},
               kUserSizeGroup};
    // A device mode already set to the user-defined paper lends its own dimensions. Otherwise the
    // entry shows the smallest custom size.
    if (devMode && static_cast<WORD>(devMode->dmPaperSize) == DMPAPER_USER && devMode->dmPaperWidth > 0 &&
        devMode->dmPaperLength > 0) {
      user.width = devMode->dmPaperWidth;
      user.length = devMode->dmPaperLength;
    }
    papers.push_back(user);
    for (const PaperForm& form : forms_.Forms())
      papers.push_back({form.id, form.name, form.width, form.length, {}, kFormGroup});
  }
  return papers;
}

std::vector<Paper> PpdDriver::Papers(const DEVMODEW* devMode) const {
  std::vector<Paper> papers = AllPapers(devMode);
  if (!devMode || !ppdFindOption(Ppd(), kPaperFilterOption)) return papers;
  // The choice is a bit mask. The fallback of -1 has every bit set, so a choice that is no number
  // hides nothing.
  const int filter = ParseInt(Choice(devMode, kPaperFilterOption), -1);
  // With a filter of 0x81, groups 0x01 and 0x80 stay, while 0x02 and the forms' 0x100 go. Group 0
  // stays under any filter.
  std::erase_if(papers, [filter](const Paper& paper) { return paper.group != 0 && !(paper.group & filter); });
  return papers;
}

std::optional<Paper> PpdDriver::FindPaper(WORD id, const DEVMODEW* devMode) const {
  // Searches the unfiltered list, so a paper hidden by the filter still resolves when a device
  // mode already holds its id.
  for (const Paper& paper : AllPapers(devMode))
    if (paper.id == id) return paper;
  return std::nullopt;
}

std::vector<PaperSource> PpdDriver::Sources() const {
  std::vector<PaperSource> sources;
  ppd_option_t* slot = ppdFindOption(Ppd(), "InputSlot");
  if (!slot) return sources;
  for (int i = 0; i < slot->num_choices; ++i) {
    const ppd_choice_t& choice = slot->choices[i];
    const auto standard = kStandardSourceIds.find(choice.choice);
    const int fallback = standard != kStandardSourceIds.end() ? standard->second : kFirstOtherSourceId + i;
    // The PPD may name its own id for a choice. The table or the position counts only when that
    // attribute is missing or no number.
    sources.push_back({static_cast<WORD>(ParseInt(ppd_->Attribute("ZarnoSourceId", choice.choice), fallback)),
                       QString::fromUtf8(choice.text), choice.choice,
                       ParseInt(ppd_->Attribute("ZarnoSourceFlags", choice.choice), 0)});
  }
  return sources;
}

void PpdDriver::FillDefaults(DEVMODEW* devMode) const {
  StampDevMode(devMode, queue_);
  devMode->dmDriverVersion = DriverVersion();
  devMode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                      DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_FORMNAME;
  devMode->dmOrientation = DMORIENT_PORTRAIT;
  devMode->dmScale = 100;
  devMode->dmCopies = 1;
  devMode->dmColor = 2;
  devMode->dmPrintQuality = devMode->dmYResolution = static_cast<int16_t>(Resolution());

  // Without a device mode to consult, the user-defined size stands at its minimum here.
  const std::vector<Paper> papers = AllPapers(nullptr);
  ppd_option_t* pageSize = ppdFindOption(Ppd(), "PageSize");
  const QByteArray defaultSize = pageSize ? QByteArray(pageSize->defchoice) : QByteArray();
  const auto paper = std::find_if(papers.begin(), papers.end(), [&](const Paper& p) { return p.keyword == defaultSize; });
  // The PPD's default is matched by keyword, since ids are this driver's own. If nothing matches,
  // the first paper is taken.
  if (paper != papers.end()) SetPaperFields(devMode, *paper);
  else if (!papers.empty()) SetPaperFields(devMode, papers.front());

  ppd_option_t* slot = ppdFindOption(Ppd(), "InputSlot");
  for (const PaperSource& source : Sources())
    if (slot && source.keyword == slot->defchoice) devMode->dmDefaultSource = static_cast<int16_t>(source.id);

  OptionChoices choices;
  // Every remaining option is written out with its default, so the device mode states its choices
  // outright.
  for (ppd_option_t* option = ppdFirstOption(Ppd()); option; option = ppdNextOption(Ppd()))
    if (!IsPaperOrSourceOption(option->keyword)) choices.insert(option->keyword, option->defchoice);
  WriteChoices(devMode, choices);
}

// Each setting is judged by itself: one that this PPD cannot match leaves the value in `out` as it
// was and does not stop the rest.
void PpdDriver::Merge(DEVMODEW* out, const DEVMODEW* in) const {
  if (in->dmOrientation == DMORIENT_PORTRAIT || in->dmOrientation == DMORIENT_LANDSCAPE)
    out->dmOrientation = in->dmOrientation;
  // Looking up with `in` carries over its user-defined dimensions. The form name comes from this
  // queue's list, not from `in`.
  if (const std::optional<Paper> paper = FindPaper(static_cast<WORD>(in->dmPaperSize), in)) SetPaperFields(out, *paper);
  if (in->dmCopies >= 1) out->dmCopies = in->dmCopies;
  for (const PaperSource& source : Sources())
    if (source.id == static_cast<WORD>(in->dmDefaultSource)) out->dmDefaultSource = in->dmDefaultSource;

  // Starts from the choices in `out` and lays the accepted ones over them, so options that `in`
  // does not mention survive.
  OptionChoices choices = ReadChoices(out);
  const OptionChoices wanted = ReadChoices(in);
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    ppd_option_t* option = ppdFindOption(Ppd(), it.key().constData());
    const bool known = option && ppdFindChoice(option, it.value().constData());
    // Driver state is copied unchecked because the PPD has no option to check it against.
    if (known || it.key().startsWith(kDriverStatePrefix)) choices.insert(it.key(), it.value());
  }
  WriteChoices(out, choices);
}

bool PpdDriver::SelectPaper(DEVMODEW* devMode, WORD id, int width, int length) const {
  std::optional<Paper> paper = FindPaper(id, nullptr);
  if (!paper) return false;
  if (id == DMPAPER_USER) {
    const SIZE minimum = CustomMinimum();
    const SIZE maximum = CustomMaximum();
    // The limits are inclusive: with a minimum width of 1000, 1000 passes and 999 fails. Failure
    // returns before the device mode is touched.
    if (width < minimum.cx || width > maximum.cx || length < minimum.cy || length > maximum.cy) return false;
    paper->width = width;
    paper->length = length;
  }
  SetPaperFields(devMode, *paper);
  return true;
}

bool PpdDriver::SelectSource(DEVMODEW* devMode, WORD id) const {
  for (const PaperSource& source : Sources()) {
    if (source.id != id) continue;
    devMode->dmDefaultSource = static_cast<int16_t>(id);
    return true;
  }
  return false;
}

bool PpdDriver::SetChoice(DEVMODEW* devMode, const QByteArray& option, const QByteArray& choice) const {
  ppd_option_t* ppdOption = ppdFindOption(Ppd(), option.constData());
  if (!ppdOption || !ppdFindChoice(ppdOption, choice.constData())) return false;
  // The stored choices are read, changed and written back as one set, which keeps the other
  // options.
  OptionChoices choices = ReadChoices(devMode);
  choices.insert(option, choice);
  return WriteChoices(devMode, choices);
}

QByteArray PpdDriver::Choice(const DEVMODEW* devMode, const QByteArray& option) const {
  const OptionChoices choices = ReadChoices(devMode);
  // A stored choice is returned as it stands, without checking that the PPD offers it. The result
  // is empty only if the stored choice is, or if neither place has a value.
  if (choices.contains(option)) return choices.value(option);
  ppd_option_t* ppdOption = ppdFindOption(Ppd(), option.constData());
  return ppdOption ? QByteArray(ppdOption->defchoice) : QByteArray();
}

QByteArray PpdDriver::PageSizeChoice(const DEVMODEW* devMode) const {
  const std::optional<Paper> paper = FindPaper(static_cast<WORD>(devMode->dmPaperSize), devMode);
  if (!paper) return {};
  if (!paper->keyword.isEmpty()) return paper->keyword;
  // CUPS's form for a custom size: 1000 by 1505 tenths becomes "Custom.100x150.5mm".
  return "Custom." + TenthsAsMillimetres(paper->width) + "x" + TenthsAsMillimetres(paper->length) + "mm";
}

QByteArray PpdDriver::SourceChoice(const DEVMODEW* devMode) const {
  for (const PaperSource& source : Sources())
    if (source.id == static_cast<WORD>(devMode->dmDefaultSource)) return source.keyword;
  return {};
}

int PpdDriver::Mark(const DEVMODEW* devMode) const {
  // Marks outlast the call, so resetting to the defaults first keeps an earlier device mode's
  // choices from being counted.
  ppdMarkDefaults(Ppd());
  const OptionChoices choices = ReadChoices(devMode);
  for (auto it = choices.cbegin(); it != choices.cend(); ++it)
    if (!it.key().startsWith(kDriverStatePrefix)) ppdMarkOption(Ppd(), it.key().constData(), it.value().constData());
  const QByteArray pageSize = PageSizeChoice(devMode);
  // Paper and source are marked after the stored choices, so the device mode's fields win over a
  // PageSize or InputSlot stored among them.
  if (!pageSize.isEmpty()) ppdMarkOption(Ppd(), "PageSize", pageSize.constData());
  const QByteArray source = SourceChoice(devMode);
  if (!source.isEmpty()) ppdMarkOption(Ppd(), "InputSlot", source.constData());
  return ppdConflicts(Ppd());
}

bool PpdDriver::Geometry(const DEVMODEW* devMode, PageGeometry* page) const {
  const std::optional<Paper> paper = FindPaper(static_cast<WORD>(devMode->dmPaperSize), devMode);
  if (!paper) return false;
  *page = {};
  page->dpi = Resolution();
  ppd_size_t* size = paper->keyword.isEmpty() ? nullptr : ppdPageSize(Ppd(), paper->keyword.constData());
  if (size) {
    page->width = size->width;
    page->length = size->length;
    page->left = size->left;
    // The PPD gives the printable area's edges as coordinates from the lower left corner, so top
    // and right are subtracted: a length of 792 with top at 780 leaves a margin of 12.
    page->top = size->length - size->top;
    page->right = size->width - size->right;
    page->bottom = size->bottom;
  } else {
    page->width = TenthsToPoints(paper->width);
    page->length = TenthsToPoints(paper->length);
    // These are already margin widths, in the order left, bottom, right, top, and need no
    // subtraction.
    page->left = Ppd()->custom_margins[0];
    page->bottom = Ppd()->custom_margins[1];
    page->right = Ppd()->custom_margins[2];
    page->top = Ppd()->custom_margins[3];
  }
  const QByteArray borderless = Choice(devMode, kBorderlessOption);
  // Any stored or default value except "0" clears all four margins. A PPD without the option gives
  // an empty value and keeps them.
  if (!borderless.isEmpty() && borderless != "0") page->left = page->top = page->right = page->bottom = 0;
  // Landscape turns the page so that its left edge becomes the top. In portrait, 612 by 792 with
  // left 18, top 12, right 20, bottom 36 becomes 792 by 612 with left 36, top 18, right 12, bottom
  // 20. The values follow PageGeometry's field order.
  if (devMode->dmOrientation == DMORIENT_LANDSCAPE) {
    *page = {page->length, page->width, page->bottom, page->left, page->top, page->right, page->dpi};
  }
  return true;
}

JobOptions PpdDriver::JobOptionsOf(const DEVMODEW* devMode) const {
  JobOptions options;
  const OptionChoices choices = ReadChoices(devMode);
  // Only keywords the PPD knows go out with the job, which also holds back driver state it does
  // not list.
  for (auto it = choices.cbegin(); it != choices.cend(); ++it)
    if (ppdFindOption(Ppd(), it.key().constData())) options.append({it.key(), it.value()});
  const QByteArray pageSize = PageSizeChoice(devMode);
  if (!pageSize.isEmpty()) options.append({"PageSize", pageSize});
  const QByteArray source = SourceChoice(devMode);
  if (!source.isEmpty()) options.append({"InputSlot", source});
  // A count of one or less is left out, so the job then carries no copies option.
  if (devMode->dmCopies > 1) options.append({"copies", QByteArray::number(devMode->dmCopies)});
  return options;
}

/*
 * Works out which ICC profile, if any, a page is converted to. OutputColourOf gets the media
 * choice from the device mode, looks it up in the queue's JSON file through OutputColourStore, and
 * turns to the PPD's profile lines only when the file has no entry for it. The answer is just a
 * path with settings; LoadOutputProfile reads and checks the profile as a separate step. The media
 * choice is the key throughout, so saving and looking up must both use the option MediaOption
 * names.
 */
#include "platform/spooler/OutputColour.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/RegularFile.h"
#include "platform/spooler/PpdDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

#include <vector>

namespace {

// A choices file holds one short entry per media type.
constexpr qint64 kChoicesFileLimit = 1 << 20;
// Where CUPS keeps the profiles a PPD names without a folder.
constexpr char kCupsProfileFolder[] = "/usr/share/cups/profiles/";

// These words are stored in the choices file, so IntentNamed must recognise each one written here.
QString IntentName(RenderingIntent intent) {
  return intent == RenderingIntent::RelativeColorimetric ? QStringLiteral("relative") : QStringLiteral("perceptual");
}

// A missing or unknown name reads as perceptual, so the rest of the entry is still used.
RenderingIntent IntentNamed(const QString& name) {
  return name == "relative" ? RenderingIntent::RelativeColorimetric : RenderingIntent::Perceptual;
}

// The choice of the option that qualifier `index` (1 to 3) of `*cupsICCProfile` names.
QByteArray QualifierChoice(const PpdDriver& driver, const DEVMODEW* devMode, int index) {
  static const char* const kDefaults[] = {"ColorModel", "MediaType", "Resolution"};
  // Index 3, for example, looks up cupsICCQualifier3 and falls back to Resolution when the PPD has
  // no such line. An index outside 1 to 3 would read past the defaults.
  QByteArray option = driver.PpdFile().Attribute(("cupsICCQualifier" + QByteArray::number(index)).constData());
  if (option.isEmpty()) option = kDefaults[index - 1];
  return driver.Choice(devMode, option);
}

}  // namespace

OutputColourStore::OutputColourStore(const QString& queue) {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Zarno/zrpdsdk/colour";
  // Percent-encoding keeps any queue name a single plain file name inside the folder.
  path_ = folder + "/" + QString::fromLatin1(QUrl::toPercentEncoding(queue, {}, ".")) + ".json";
}

OutputColourChoices OutputColourStore::Choices() const {
  // A file that cannot be read, like one that is not valid JSON, gives no choices rather than an
  // error.
  const std::optional<QByteArray> content = regular_file::ReadAll(path_, kChoicesFileLimit);
  if (!content) return {};
  OutputColourChoices choices;
  for (const QJsonValue& value : QJsonDocument::fromJson(*content).object().value("media").toArray()) {
    const QJsonObject entry = value.toObject();
    const QString profile = entry.value("profile").toString();
    // An entry without a profile counts as no choice, which leaves its media to the PPD.
    if (profile.isEmpty()) continue;
    choices[entry.value("choice").toString().toUtf8()] = {profile, IntentNamed(entry.value("intent").toString()),
                                                          entry.value("blackPointCompensation").toBool(true)};
  }
  return choices;
}

bool OutputColourStore::Save(const OutputColourChoices& choices) const {
  QJsonArray entries;
  for (const auto& [media, colour] : choices)
    entries.append(QJsonObject{{"choice", QString::fromUtf8(media)},
                               {"profile", colour.profilePath},
                               {"intent", IntentName(colour.intent)},
                               {"blackPointCompensation", colour.blackPointCompensation}});
  if (!QDir().mkpath(QFileInfo(path_).path())) return false;
  return file_renaming::ReplaceFileWith(path_, QJsonDocument(QJsonObject{{"media", entries}}).toJson()) == 0;
}

// Must name the same option as QualifierChoice would for index 2, because PpdOutputColour compares
// this option's choice with the second qualifier.
QByteArray MediaOption(const PpdDriver& driver) {
  const QByteArray option = driver.PpdFile().Attribute("cupsICCQualifier2");
  return option.isEmpty() ? QByteArray("MediaType") : option;
}

std::optional<OutputColour> PpdOutputColour(const PpdDriver& driver, const DEVMODEW* devMode, const QByteArray& media) {
  const QByteArray choices[] = {QualifierChoice(driver, devMode, 1), media, QualifierChoice(driver, devMode, 3)};
  std::optional<OutputColour> best;
  // Starting below zero lets a line with three empty qualifiers, which matches 0, still win when
  // nothing more specific fits.
  int bestMatched = -1;
  ppd_file_t* ppd = driver.Ppd();
  // CUPS keeps the search position inside the PPD itself. The qualifier choices are therefore
  // fetched before the loop, and no other attribute search on this PPD may run within it.
  for (ppd_attr_t* attr = ppdFindAttr(ppd, "cupsICCProfile", nullptr); attr;
       attr = ppdFindNextAttr(ppd, "cupsICCProfile", nullptr)) {
    const QList<QByteArray> qualifiers = QByteArray(attr->spec).split('.');
    int matched = 0;
    bool fits = true;
    for (int i = 0; i < 3 && fits; ++i) {
      // A spec with fewer than three parts is treated as if the missing ones were empty; parts
      // after the third are ignored.
      const QByteArray qualifier = i < qualifiers.size() ? qualifiers[i] : QByteArray();
      if (qualifier.isEmpty()) continue;
      fits = qualifier == choices[i];
      ++matched;
    }
    // With choices RGB, Plain and 600dpi, the spec "RGB.." scores 1 and "RGB.Plain." scores 2, so
    // the second wins in either order. Between equal scores the earlier line stays.
    if (!fits || matched <= bestMatched || !attr->value || !*attr->value) continue;
    QString file = QString::fromUtf8(attr->value);
    if (!file.startsWith('/')) {
      // A relative name is one of CUPS's profile folder; one that climbs out of it names none.
      file = QDir::cleanPath(kCupsProfileFolder + file);
      // For example, "../x.icc" cleans to /usr/share/cups/x.icc and is skipped, leaving any
      // earlier match in place.
      if (!file.startsWith(kCupsProfileFolder)) continue;
    }
    // The line gives only a file, so intent and black-point compensation take the struct's
    // defaults.
    best = OutputColour{file};
    bestMatched = matched;
  }
  return best;
}

std::optional<OutputColour> OutputColourOf(const PpdDriver& driver, const DEVMODEW* devMode) {
  const QByteArray media = driver.Choice(devMode, MediaOption(driver));
  const OutputColourChoices chosen = OutputColourStore(driver.Queue()).Choices();
  // The user's choice wins even if its profile can no longer be read. There is no fallback to the
  // PPD: PrinterDC::StartDoc then refuses the job.
  if (const auto found = chosen.find(media); found != chosen.end()) return found->second;
  return PpdOutputColour(driver, devMode, media);
}

std::optional<OutputColour> QueueOutputColour(const QString& queue, const DEVMODEW* devMode) {
  const std::unique_ptr<PpdDriver> driver = PpdDriver::Open(queue);
  if (!driver) return std::nullopt;
  if (devMode && IsDevModeOf(devMode, queue)) return OutputColourOf(*driver, devMode);
  // The vector zero-fills the buffer, as FillDefaults requires, and it must live until
  // OutputColourOf has returned.
  std::vector<char> defaults(kDevModeSize);
  driver->FillDefaults(reinterpret_cast<DEVMODEW*>(defaults.data()));
  return OutputColourOf(*driver, reinterpret_cast<const DEVMODEW*>(defaults.data()));
}

std::optional<IccProfile> LoadOutputProfile(const OutputColour& colour) {
  const std::optional<QByteArray> bytes = regular_file::ReadAll(colour.profilePath, IccProfile::kMaxBytes);
  if (!bytes) return std::nullopt;
  std::optional<IccProfile> profile = IccProfile::FromBytes(*bytes);
  // Valid profiles of other models, such as grey ones, are turned down here, which also keeps them
  // out of the installed list.
  if (!profile || profile->Model() != ColourModel::Rgb) return std::nullopt;
  return profile;
}

#pragma once

// The colour a printer's pages are printed in, per media type: an output ICC profile the page
// is converted to before it leaves the program, with the rendering intent of that conversion.
// The user's choices are kept beside the driver's forms
// ($XDG_DATA_HOME/Zarno/zrpdsdk/colour/<queue>.json); media without a choice take the profile
// the queue's PPD names for it with the standard `*cupsICCProfile` lines, if any.

#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"
#include "platform/spooler/SpoolerTypes.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

class PpdDriver;

struct OutputColour {
  QString profilePath;  // an ICC output profile of RGB colours
  RenderingIntent intent = RenderingIntent::Perceptual;
  bool blackPointCompensation = true;

  bool operator==(const OutputColour&) const = default;
};

// The user's choices of one queue, by the media option's choice.
using OutputColourChoices = std::map<QByteArray, OutputColour>;

class OutputColourStore {
 public:
  explicit OutputColourStore(const QString& queue);

  OutputColourChoices Choices() const;
  // Replaces every choice of the queue; fails when the file cannot be written.
  bool Save(const OutputColourChoices& choices) const;

 private:
  QString path_;
};

// The option whose choices are the media types: the PPD's `*cupsICCQualifier2`, else MediaType.
QByteArray MediaOption(const PpdDriver& driver);

// The profile the PPD names for `media`: the most specific `*cupsICCProfile` line whose
// qualifiers all match (an empty qualifier matches any choice). Relative file names are CUPS's
// profiles folder's.
std::optional<OutputColour> PpdOutputColour(const PpdDriver& driver, const DEVMODEW* devMode, const QByteArray& media);

// What the page of `devMode` is converted to: the user's choice for its media, else the PPD's.
// Nullopt when neither names one: the printer's own colour handling then applies.
std::optional<OutputColour> OutputColourOf(const PpdDriver& driver, const DEVMODEW* devMode);

// The same for the queue `queue` with the device mode `devMode`, or with the queue's default
// settings when `devMode` is null or another queue's.
std::optional<OutputColour> QueueOutputColour(const QString& queue, const DEVMODEW* devMode);

// The profile of a choice, read within the profile size limit; nullopt when it cannot be read,
// is no profile or is not an RGB output profile a page can be converted to.
std::optional<IccProfile> LoadOutputProfile(const OutputColour& colour);

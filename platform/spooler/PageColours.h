#pragma once

// The colours of one printed page. Without an output profile every picture keeps its own
// colours and the PDF declares them: a JPEG placed as its own bytes with its own profile, pixel
// pictures with the profile of the first one placed (a later picture in another profile is
// converted to it). With the printer's output profile every picture is converted to that
// profile, and the PDF holds the printer's own values, marked as such.

#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"
#include "platform/pdf/PictureColours.h"
#include "platform/spooler/OutputColour.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class PageColours {
 public:
  PageColours() = default;
  // Pages converted to the printer profile of `colour`.
  PageColours(const OutputColour& colour, std::optional<IccProfile> profile);

  // Whether the page can be made: false when an output profile was chosen and cannot be read.
  bool Usable() const { return !outputChosen_ || output_.has_value(); }
  // Whether pictures are converted to the printer's profile (JPEGs then go in as pixels too).
  bool ConvertsToPrinter() const { return output_.has_value(); }

  // `pixels`, in the colours of `profile`, in the page's colours; a null image when they cannot
  // be converted.
  QImage InPageColours(const QImage& pixels, const IccProfile& profile);
  // A JPEG of `components` colour components, placed as its own bytes in the colours of
  // `profile` (an RGB one for a grey JPEG stands for its greys).
  void AddJpeg(const QByteArray& jpeg, int components, const IccProfile& profile);

  // What the finished PDF declares.
  PictureColours Declaration() const;

 private:
  bool outputChosen_ = false;
  std::optional<IccProfile> output_;
  RenderingIntent intent_ = RenderingIntent::Perceptual;
  bool blackPointCompensation_ = true;
  std::optional<IccProfile> pixelSpace_;
  std::vector<DeclaredJpeg> jpegs_;
};

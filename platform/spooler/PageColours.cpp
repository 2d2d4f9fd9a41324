#include "platform/spooler/PageColours.h"

#include "platform/colour/ImageConversion.h"

PageColours::PageColours(const OutputColour& colour, std::optional<IccProfile> profile)
    : outputChosen_(true),
      output_(std::move(profile)),
      intent_(colour.intent),
      blackPointCompensation_(colour.blackPointCompensation) {}

QImage PageColours::InPageColours(const QImage& pixels, const IccProfile& source) {
  // Grey samples carry their picture's RGB colours on their neutral axis.
  const QImage samples = pixels.format() == QImage::Format_Grayscale8 || pixels.format() == QImage::Format_Grayscale16
                             ? pixels.convertToFormat(QImage::Format_RGB32)
                             : pixels;
  if (output_) return ConvertedImage(samples, source, *output_, intent_, blackPointCompensation_);
  if (!pixelSpace_) pixelSpace_ = source;
  if (source == *pixelSpace_) return samples;
  return ConvertedImage(samples, source, *pixelSpace_);
}

void PageColours::AddJpeg(const QByteArray& jpeg, int components, const IccProfile& profile) {
  const bool greyOfRgb = components == 1 && profile.Model() == ColourModel::Rgb;
  jpegs_.push_back({jpeg, (greyOfRgb ? profile.NeutralGrey() : profile).Bytes()});
}

PictureColours PageColours::Declaration() const {
  PictureColours colours;
  colours.jpegs = jpegs_;
  if (output_) {
    colours.outputIntent = output_->Bytes();
    return colours;
  }
  // cairo writes a picture of greys only as DeviceGray: its greys are the neutral axis of the
  // pixels' RGB profile.
  const IccProfile pixels = pixelSpace_.value_or(IccProfile::Srgb());
  if (pixels.Model() == ColourModel::Rgb) colours.rgbPixels = pixels.Bytes();
  colours.greyPixels = pixels.NeutralGrey().Bytes();
  return colours;
}

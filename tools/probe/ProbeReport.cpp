/*
 * Turns one picture file into lines of key, tab and value on the caller's stream. ReportFile
 * classifies the file once, and that code decides which decoder codes are tried; each of them
 * answers the same four questions under its own prefix. Checks that take no code follow, and the
 * shooting information comes last, read with the classified code alone. Every line passes through
 * Line, which keeps one record on one line.
 */
#include "tools/probe/ProbeReport.h"

#include "imaging/ClassifyImageFile.h"
#include "imaging/ImageAccess.h"

#include <vector>

namespace {

// Side of the square that is both the size of the offscreen bitmap and the target rectangle, so
// the two have to change together.
constexpr int kThumbnailBox = 158;

// The codes the program tries for a file, in order: its own and those the loading run falls
// back to when a decoder fails.
std::vector<uint16_t> CodesToTry(uint16_t code) {
  // A file classified as 5 is reported under code5, code7 and code6, in that order. Code 0 gives
  // an empty list, so such a file has no per-code lines at all.
  switch (code) {
    case 4: return {4, 3};
    case 5: return {5, 7, 6};
    case 7: return {7, 6};
    case 0: return {};
    default: return {code};
  }
}

QString RectText(const RECT& rect) {
  return QString("%1,%2,%3,%4").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom);
}

void Line(QTextStream& out, const QString& key, const QString& value) {
  // A tab or newline inside a value would look like a new field or record to a reader of the
  // report, so both become spaces in a copy.
  QString flat = value;
  flat.replace('\t', ' ').replace('\n', ' ');
  out << key << '\t' << flat << '\n';
}

bool ThumbnailDrawn(ImageAccess& access, const QString& path, uint16_t code) {
  MemoryDC dc;
  std::shared_ptr<GdiBitmap> bitmap;
  // A bitmap that cannot be prepared and a drawing that fails both end up as "not_drawn" in the
  // report.
  if (!access.PrepareOffscreenBitmap(bitmap, dc, 0, 0, kThumbnailBox, kThumbnailBox)) return false;
  return access.DrawThumbnail(DrawRequest::Into(path, dc, code, {0, 0, kThumbnailBox, kThumbnailBox})) == TRUE;
}

void ReportCode(ImageAccess& access, const QString& path, uint16_t code, QTextStream& out) {
  // The prefix keeps the answers of several codes apart: the page count asked with code 7 has the
  // key "code7.page_count".
  const QString prefix = QString("code%1.").arg(code);
  Line(out, prefix + "physical_size", RectText(access.GetPhysicalSize(path, code, 0)));
  Line(out, prefix + "measurable", QString::number(access.GetPhysicalSizeWithFallback(path, code)));
  Line(out, prefix + "page_count", QString::number(access.GetPageCount(path, code)));
  Line(out, prefix + "thumbnail", ThumbnailDrawn(access, path, code) ? "drawn" : "not_drawn");
}

void ReportShootingInfo(ImageAccess& access, const QString& path, uint16_t code, QTextStream& out) {
  ShootingInfo info;
  Line(out, "shooting.result", QString::number(access.ReadShootingInfo(path, code, info)));
  // The array copies the texts out of info here, so the read above has to come first. The fields
  // are written whatever its result was; shooting.result tells the reader how to take them.
  const std::pair<const char*, QString> fields[] = {
      {"make", info.make},
      {"model", info.model},
      {"date_taken", info.dateTaken},
      {"exposure_time", info.exposureTimeText},
      {"f_number", info.fNumberText},
      {"metering_mode", info.meteringModeText},
      {"exposure_bias", info.exposureBiasText},
      {"focal_length", info.focalLengthText},
      {"exposure_program", info.exposureProgramText},
      {"subject_distance", info.subjectDistanceText},
      {"light_source", info.lightSourceText},
      {"flash", info.flashText},
      {"iso_known", QString::number(info.isoKnown)},
      {"iso", info.isoText},
      {"width", info.widthText},
      {"height", info.heightText},
      {"x_resolution", info.xResolutionText},
      {"y_resolution", info.yResolutionText},
      {"rights_notice", info.rightsNotice},
      {"exposure_time_num", QString::number(info.exposureTimeNum)},
      {"exposure_time_den", QString::number(info.exposureTimeDen)},
      {"f_number_num", QString::number(info.fNumberNum)},
      {"f_number_den", QString::number(info.fNumberDen)},
      {"exposure_bias_known", QString::number(info.exposureBiasKnown)},
      {"exposure_bias_num", QString::number(info.exposureBiasNum)},
      {"exposure_bias_den", QString::number(info.exposureBiasDen)},
      {"focal_length_num", QString::number(info.focalLengthNum)},
      {"focal_length_den", QString::number(info.focalLengthDen)},
  };
  for (const auto& [name, value] : fields) Line(out, QString("shooting.") + name, value);
}

}  // namespace

void ReportFile(ImageAccess& access, const QString& path, QTextStream& out) {
  const uint16_t code = ClassifyImageFile(path);
  Line(out, "file", path);
  Line(out, "decoder_code", QString::number(code));
  for (uint16_t tried : CodesToTry(code)) ReportCode(access, path, tried, out);
  Line(out, "size_at_72dpi", RectText(access.Gdiplus().GetSizeAt72Dpi(path, 0)));
  Line(out, "tiff_layout_test", access.Gdiplus().PassesTiffLayoutTest(path) ? "pass" : "fail");
  Line(out, "deep_colour", QString::number(access.Lead().IsDeepColourFile(path)));
  // Code 0 has no decoder code to read with, so the shooting keys are absent rather than empty.
  if (code != 0) ReportShootingInfo(access, path, code, out);
  // Empties the stream's buffer after each file, so that a later file that ends the process does
  // not take this report with it.
  out.flush();
}

/*
 * Renders the first page of a print job through Ghostscript into sRGB, cuts out the inked part,
 * turns it upright and measures its patches. The same generated sRGB profile is the renderer's
 * output profile and the space the pixels are read in, so both ends agree.
 */
#include "tests/printing/PrintedChart.h"

#include "tests/printing/InkBounds.h"
#include "tests/support/ColourChart.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

namespace printed_chart {

QImage RenderPdfColourManaged(const QString& pdf, int dpi, const QString& outputProfile) {
  QTemporaryDir dir;
  const QString page = dir.filePath("page.png");
  QProcess gs;
  gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1", "-dLastPage=1", "-sDEVICE=png16m",
                  "-r" + QString::number(dpi), "-dRenderIntent=1", "-sOutputICCProfile=" + outputProfile,
                  "-sOutputFile=" + page, pdf});
  // A failed start, a run over 60 seconds, a crash and a nonzero exit code all give a null image.
  if (!gs.waitForFinished(60000) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) return {};
  return QImage(page);
}

std::vector<CieLab> PrintedChartColours(const QString& pdf, const QString& folder) {
  const QString srgb = folder + "/sRGB.icc";
  const QByteArray profile = IccProfile::Srgb().Bytes();
  QFile file(srgb);
  if (!file.open(QIODevice::WriteOnly) || file.write(profile) != profile.size()) return {};
  // Closing flushes the profile to disk before Ghostscript opens it by name.
  file.close();
  const QImage page = RenderPdfColourManaged(pdf, 40, srgb);
  const QRect ink = vprinter::InkBounds(page);
  if (ink.isEmpty()) return {};
  // The chart is wider than tall: the job turns it onto the portrait page.
  return colour_chart::ShownColours(page.copy(ink).transformed(QTransform().rotate(-90)), IccProfile::Srgb());
}

}  // namespace printed_chart

// Opens the image information and conversion dialogs over a generated camera picture, the print
// dialog (with its page preview of the first of three pictures) on the printers of the scheduler
// libcups is pointed at, and the print progress window,
// and saves a picture of each as the display shows it: <folder>/<template>-<code>.png.
#include "app/AppSettings.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "imaging/ConvertDlg.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageInfoDlg.h"
#include "platform/resources/ResourceLibrary.h"
#include "printing/PrintConfigDlg.h"
#include "printing/PrintJobHost.h"
#include "printing/PrintProgressWindow.h"
#include "tools/fixtures/Fixtures.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// A picture with the shooting information a camera writes.
QString WriteCameraPicture(const QString& folder, const QString& name) {
  fixtures::PictureOptions options;
  options.exif = {fixtures::Ascii(271, "Zarno"),
                  fixtures::Ascii(272, "Zarno ZX-1"),
                  fixtures::Ascii(36867, "2026:05:17 09:41:12"),
                  fixtures::Rational(33434, 1, 125),
                  fixtures::Rational(33437, 56, 10),
                  fixtures::Short(34855, 400),
                  fixtures::Rational(37386, 350, 10),
                  fixtures::Short(37383, 5),
                  fixtures::Short(37385, 16),
                  fixtures::Ascii(33432, "(c) 2026 Pictavo")};
  const QString path = folder + "/" + name;
  return fixtures::WriteJpeg(path, fixtures::QuadrantPicture(1200, 800), options) ? path : QString();
}

// Runs the dialog and saves a picture of it once it is shown, then closes it.
bool ShootModal(const std::function<int()>& runDialog, const QString& file) {
  bool saved = false;
  QTimer::singleShot(800, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      saved = dialog->grab().save(file);
      if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
    }
  });
  runDialog();
  return saved;
}

// The progress window as a job of three pictures shows it at the second.
bool ShootProgress(const QString& file) {
  const std::unique_ptr<PrintProgressWindow> progress = PrintProgressWindow::Create(nullptr);
  if (!progress) return false;
  progress->SetRange(300);
  progress->SetText(FormatResText(LoadResString(5166), {"2", "3"}));
  progress->SetPosition(140);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->objectName() == "PrintProgress") {
      if (!QTest::qWaitForWindowExposed(window)) return false;
      return window->grab().save(file);
    }
  }
  return false;
}

// The print dialog's pictures, and its page preview's: the document's selected pictures.
class ShotPrintHost : public PrintJobHost {
 public:
  ShotPrintHost(CKestoDoc& document, ImageAccess& images, QString& printer)
      : document_(document), images_(images), printer_(printer) {}
  CKestoDoc* PrintDocument() override { return &document_; }
  ImageAccess& PrintImages() override { return images_; }
  void SetPrinterInUse(const QString& printerName) override { printer_ = printerName; }

 private:
  CKestoDoc& document_;
  ImageAccess& images_;
  QString& printer_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: pictavo-dialog-shots <language code> <folder>\n");
    return 2;
  }
  const QString code = argv[1];
  const QString folder = QDir(argv[2]).absolutePath();
  SetCurrentResources(ResourceLibrary::Load(code));
  if (!CurrentResources() || !QDir().mkpath(folder)) return 1;

  AppSettings settings;
  ResetSettings(&settings);
  int viewMode = kWorkListMode;
  int columns = 4;
  const QString workDir = folder;
  CKestoDoc document({&settings, &viewMode, &workDir, &columns});
  ImageAccess access;
  for (const char* name : {"IMG_0417.jpg", "IMG_0418.jpg", "IMG_0419.jpg"}) {
    const QString path = WriteCameraPicture(folder, name);
    if (path.isEmpty()) return 1;
    document.m_images.AddWorkImage(path, 0, 0, 0);
  }
  document.m_images.SelectAll(1);
  CThumbItem* first = document.m_images.FirstCurrent();
  for (CThumbItem* item = first; item; item = item->next)
    item->imageRect = access.GetPhysicalSize(item->path, item->decoderCode, 0);
  access.ReadShootingInfo(first->path, first->decoderCode, first->shootingInfo);

  CImageInfoDlg info(&document, nullptr);
  info.SetItem(first);
  CConvertDlg convert(document, workDir, nullptr);
  QString printer;
  ShotPrintHost host(document, access, printer);
  CPrintConfigDlg print(printer, &host);
  const bool shot = ShootModal([&] { return info.DoModal(); }, folder + "/211-" + code + ".png") &&
                    ShootModal([&] { return convert.DoModal(); }, folder + "/212-" + code + ".png") &&
                    ShootModal([&] { return print.DoModal(nullptr); }, folder + "/207-" + code + ".png") &&
                    ShootProgress(folder + "/210-" + code + ".png");
  return shot ? 0 : 1;
}

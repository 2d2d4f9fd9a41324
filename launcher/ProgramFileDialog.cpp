/*
 * Runs Qt's own file dialog with a filtering proxy over its file model, so that the user can pick
 * only something the launcher can start. The proxy decides row by row what is listed, and the
 * dialog's options decide how a link is returned.
 */
#include "launcher/ProgramFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

const QString kApplicationsFolder = QStringLiteral("/usr/share/applications");

class LaunchableFilesOnly : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Without a file system model there is nothing to judge a row by, so the row stays.
    if (!files) return true;
    const QFileInfo file = files->fileInfo(files->index(sourceRow, 0, sourceParent));
    // Folders stay so that the user can browse, and links stay whatever they point to. A desktop
    // entry needs no execute permission: "editor.DESKTOP" is listed, while a plain "notes.txt" is
    // not.
    return file.isDir() || file.isSymLink() || file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0 ||
           (file.isFile() && file.isExecutable());
  }
};

}  // namespace

QString ChooseLauncherProgram(QWidget* parent, const QString& title) {
  QFileDialog dialog(parent, title, kApplicationsFolder);
  // The proxy model works only in Qt's own dialog, not in the platform's native one. Set the
  // options before the other properties, as Qt asks.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setProxyModel(new LaunchableFilesOnly(&dialog));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

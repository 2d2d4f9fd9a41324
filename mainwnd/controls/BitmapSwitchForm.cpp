/*
 * Builds a dialog's widgets from a form in the resource library and gives its switch buttons their
 * pictures. Qt's form loader does the reading, extended to create one more class; the pictures are
 * set by a separate call for each button.
 */
#include "mainwnd/controls/BitmapSwitchForm.h"

#include "mainwnd/controls/BitmapSwitch.h"
#include "platform/resources/ResourceLibrary.h"

#include <QBuffer>
#include <QUiLoader>

namespace {

class SwitchFormLoader : public QUiLoader {
 public:
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    if (className != QLatin1String("CBitmapSwitch")) return QUiLoader::createWidget(className, parent, name);
    auto* button = new CBitmapSwitch(parent);
    button->setObjectName(name);
    return button;
  }
};

}  // namespace

std::unique_ptr<QWidget> LoadSwitchForm(const ResourceLibrary& library, int id) {
  QByteArray form = library.DialogTemplate(static_cast<uint32_t>(id));
  if (form.isEmpty()) return nullptr;
  QBuffer buffer(&form);
  buffer.open(QIODevice::ReadOnly);
  SwitchFormLoader loader;
  return std::unique_ptr<QWidget>(loader.load(&buffer));
}

bool GiveFormPictures(CBitmapSwitch& button) {
  const QStringList ids = button.property("pictures").toString().split(' ', Qt::SkipEmptyParts);
  // The property has to hold exactly four numbers parted by spaces, such as "10 11 12 13".
  if (ids.size() != 4) return false;
  return button.SetBitmaps(ids[0].toInt(), ids[1].toInt(), ids[2].toInt(), ids[3].toInt());
}

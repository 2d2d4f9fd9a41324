#include "viewer/PictureTakerBar.h"

#include "mainwnd/BitmapSwitch.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QBuffer>
#include <QUiLoader>

#include <memory>

namespace {

// Forms name the picture button by its class; the generic loader knows only Qt's own widgets.
class PictureTakerLoader : public QUiLoader {
 public:
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    if (className != QLatin1String("CBitmapSwitch")) return QUiLoader::createWidget(className, parent, name);
    auto* button = new CBitmapSwitch(parent);
    button->setObjectName(name);
    return button;
  }
};

std::unique_ptr<QWidget> LoadForm(const ResourceLibrary& library, int id) {
  QByteArray form = library.DialogTemplate(static_cast<uint32_t>(id));
  if (form.isEmpty()) return nullptr;
  QBuffer buffer(&form);
  buffer.open(QIODevice::ReadOnly);
  PictureTakerLoader loader;
  return std::unique_ptr<QWidget>(loader.load(&buffer));
}

// The form gives each button its pictures as "normal pressed focus disabled" bitmap numbers.
bool GivePictures(CBitmapSwitch& button) {
  const QStringList ids = button.property("pictures").toString().split(' ', Qt::SkipEmptyParts);
  if (ids.size() != 4) return false;
  return button.SetBitmaps(ids[0].toInt(), ids[1].toInt(), ids[2].toInt(), ids[3].toInt());
}

}  // namespace

DOvarAdodoVidAze::DOvarAdodoVidAze(QWidget* parent) : QWidget(parent) {
  setObjectName(ControlObjectName(kTemplateId));
}

bool DOvarAdodoVidAze::Create() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return false;
  const std::unique_ptr<QWidget> form = LoadForm(*library, kTemplateId);
  return form && InitDialog(form.get());
}

bool DOvarAdodoVidAze::InitDialog(QWidget* form) {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = qobject_cast<CBitmapSwitch*>(FindControl(form, kButtons[i]));
    if (!button || !GivePictures(*button)) return false;
    button->setParent(this);
    button->show();
    buttons_[i] = button;
    const int id = kButtons[i];
    connect(button, &CBitmapSwitch::clicked, this, [this, id] { emit ButtonCommand(id); });
  }
  return true;
}

CBitmapSwitch* DOvarAdodoVidAze::Button(int id) const {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    if (kButtons[i] == id) return buttons_[i];
  }
  return nullptr;
}

void DOvarAdodoVidAze::UpdateSelectionButtons(bool workListMode, bool listEmpty) {
  if (!workListMode && !listEmpty) return;
  for (int id : {kSelectAll, kClearSelection}) {
    if (CBitmapSwitch* button = Button(id)) button->setEnabled(false);
  }
}

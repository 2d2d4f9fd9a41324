/*
 * Moves the buttons of a form template into this widget and reports their clicks through one
 * signal that carries the control identifier. Create loads the form and InitDialog empties it; a
 * button's place in kButtons is also its place in buttons_, which Button relies on.
 */
#include "viewer/PictureTakerBar.h"

#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/BitmapSwitchForm.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

DOvarAdodoVidAze::DOvarAdodoVidAze(QWidget* parent) : QWidget(parent) {
  setObjectName(ControlObjectName(kTemplateId));
}

bool DOvarAdodoVidAze::Create() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return false;
  const std::unique_ptr<QWidget> form = LoadSwitchForm(*library, kTemplateId);
  return form && InitDialog(form.get());
}

bool DOvarAdodoVidAze::InitDialog(QWidget* form) {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = qobject_cast<CBitmapSwitch*>(FindControl(form, kButtons[i]));
    if (!button || !GiveFormPictures(*button)) return false;
    // The form is destroyed when Create returns, so each button needs this new parent to survive
    // it. Changing the parent hides a widget, hence the show.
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
  for (int id : {cmd::kTakerSelectAll, cmd::kTakerSelectNone}) {
    if (CBitmapSwitch* button = Button(id)) button->setEnabled(false);
  }
}

#pragma once

#include <memory>

class CBitmapSwitch;
class QWidget;
class ResourceLibrary;

// Forms of the resource library that hold picture buttons: the generic form loader knows only
// Qt's own widgets, this one also makes CBitmapSwitch. Null when the library has no such form.
std::unique_ptr<QWidget> LoadSwitchForm(const ResourceLibrary& library, int id);

// Loads the pictures a form names for a button as "normal pressed focus disabled" bitmap
// numbers (its "pictures" property); false when they are missing or cannot be loaded.
bool GiveFormPictures(CBitmapSwitch& button);

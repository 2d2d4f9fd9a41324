#pragma once

#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QPixmap>

class QWidget;
class ResourceLibrary;

// Qt objects made from the resources of a library.

// The widget of dialog template `id` (a QDialog for dialog forms), owned by `parent`; null
// when the library has no such template.
QWidget* CreateFromDialogTemplate(const ResourceLibrary& library, int id, QWidget* parent);
// The widget of a dialog template's form text; null for an empty or unreadable form.
QWidget* CreateFromForm(QByteArray form, QWidget* parent);

// The control of a template widget by its numeric identifier. A control's object name in the
// form is "id_<number>".
QWidget* FindControl(const QWidget* root, int controlId);
QString ControlObjectName(int controlId);

QPixmap LoadResourceBitmap(const ResourceLibrary& library, int id);
// The bitmap with every pixel of `maskColour` made transparent (toolbar strips use magenta).
QPixmap LoadMaskedBitmap(const ResourceLibrary& library, int id, QColor maskColour = QColor(255, 0, 255));
QIcon LoadResourceIcon(const ResourceLibrary& library, int id);
// The cursor with the hot spot of its XPM header, or the centre when it names none.
QCursor LoadResourceCursor(const ResourceLibrary& library, int id);

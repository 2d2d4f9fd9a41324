#pragma once

#include "launcher/HandOff.h"

#include <QList>
#include <QString>

class QWidget;

// Tells the user, in a message owned by `owner`, which selected pictures `program` is not
// given, and why; nothing when none.
void ReportRefusedPictures(QWidget* owner, const QString& program, const QList<RefusedPicture>& refused);

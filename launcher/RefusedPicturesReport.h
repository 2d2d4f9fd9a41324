#pragma once

#include "launcher/HandOff.h"

#include <QList>
#include <QString>

// Tells the user which selected pictures `program` is not given, and why; nothing when none.
void ReportRefusedPictures(const QString& program, const QList<RefusedPicture>& refused);

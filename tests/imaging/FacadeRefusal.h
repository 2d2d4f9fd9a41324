#pragma once

// What every facade operation must answer for a file no decoder may read: nothing measured,
// drawn, printed, thumbnailed or counted, for every decoder code.

#include <QString>

class ImageAccess;

namespace imagingtest {

void ExpectEveryFacadeOperationRefuses(ImageAccess& access, const QString& path);

}  // namespace imagingtest

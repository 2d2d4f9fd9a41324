/*
 * Resets a record by assigning a fresh one, so the defaults in the struct decide every field.
 */
#include "imaging/ShootingInfo.h"

void ClearShootingInfo(ShootingInfo& info) { info = ShootingInfo{}; }

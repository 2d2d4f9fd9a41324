#pragma once

#include "printing/PageLayout.h"

#include <QStringList>

#include <cstdint>
#include <vector>

struct CThumbItem;

// The names of the printable `images` that a fixed scale of `scalePercent` makes larger than the
// printable area of `page`, turned for the page as the job turns them: the job crops them around
// their centre.
QStringList ImagesCroppedAtScale(const std::vector<CThumbItem*>& images, const PageMetrics& page, int32_t scalePercent);

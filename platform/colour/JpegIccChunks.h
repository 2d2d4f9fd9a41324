#pragma once

// The ICC profile a JPEG carries in its APP2 "ICC_PROFILE" segments: each chunk names its place
// (from 1) and the count, and they are joined in that order whatever order the file holds them
// in. A set that is incomplete or contradicts itself is no profile. Only the segments before the
// first scan are walked, within the segment budget.

#include <QByteArray>

#include <optional>

// From the file behind `fd`, read with pread (its offset stays where it was).
std::optional<QByteArray> JpegIccProfile(int fd);
// From a JPEG in memory (a camera's preview).
std::optional<QByteArray> JpegIccProfile(const QByteArray& jpeg);

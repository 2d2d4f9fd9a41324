#pragma once

struct CThumbItem;

// Thumbnail pixels are shared, not copied: a QImage's pixels are copied only when one of its
// holders draws into them. An item thus keeps one bitmap of its own, and a second picture
// only once an edit has really changed the first.

// The work list's item for a picture of the folder list shows what the folder item shows: it
// takes over the folder item's measurements, shooting information and thumbnail pixels, which
// the loading run would otherwise read and decode again. Nothing is taken when the folder item
// has no thumbnail yet or the copy is to be drawn with another correction.
void ShareThumbnail(const CThumbItem& source, CThumbItem& copy);

// Before the item's first edit: its thumbnail as drawn so far, which the revert brings back.
void KeepUneditedThumbnail(CThumbItem& item);
// Puts the kept unedited thumbnail back in place of the item's; nothing when none was kept.
void RestoreUneditedThumbnail(CThumbItem& item);

#pragma once

// The one C entry point a resource library (Vardeno<code>.so) exports, and the records it hands
// over. Everything is read-only data owned by the library for as long as it stays loaded.

#include <stdint.h>

extern "C" {

#define PICTAVO_RESOURCE_ABI 3
#define PICTAVO_RESOURCE_ENTRY "PictavoResourceTable"

struct PvStringEntry {
  uint32_t id;
  const char* text;  // UTF-8, zero-terminated
};

struct PvBlobEntry {
  uint32_t id;
  const unsigned char* data;
  uint32_t size;
};

struct PvBlobList {
  const PvBlobEntry* entries;  // sorted by id
  uint32_t count;
};

struct PvResourceTable {
  uint32_t abiVersion;
  const char* languageCode;
  const PvStringEntry* strings;  // sorted by id
  uint32_t stringCount;
  PvBlobList dialogs;  // Qt Designer forms (.ui XML)
  PvBlobList menus;    // menu scripts, see MenuTemplate.h
  PvBlobList bitmaps;  // image files (PNG, XPM, BMP)
  PvBlobList icons;
  PvBlobList cursors;  // image files; XPM hot spots are honoured
  PvBlobList toolbars; // toolbar scripts: picture size, picture bitmap, button commands
  PvBlobList bitmaps2x;  // bitmaps painted at twice the pixels per side, by the same numbers
};

typedef const PvResourceTable* (*PvResourceTableFn)(void);
}

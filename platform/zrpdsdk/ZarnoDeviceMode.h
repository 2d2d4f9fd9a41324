#pragma once

// The Zarno printer-driver library (libzrpdsdk.so): its three entry points, their operation
// and item codes, and the layouts of the values that pass. Programs load the library at run
// time by its bare name and resolve the entry points by name.

#include "platform/spooler/SpoolerTypes.h"

#include <cstdint>

extern "C" {
// A session over one printer and its device mode; null when the printer is not one of the
// maker's, its PPD cannot be had, or the device mode is not that printer's.
using ZarnoDeviceModeInitFn = void* (*)(int32_t reserved, const char16_t* printerName, int32_t reserved2,
                                        DEVMODEW* devMode);
// 0 on success, anything else when the library refuses.
using ZarnoDeviceModeExFn = int32_t (*)(void* session, int32_t operation, int32_t item, DEVMODEW* devMode,
                                        void* value);
using ZarnoDeviceModeTermFn = void (*)(void* session);
}

inline constexpr char kZarnoSdkLibrary[] = "libzrpdsdk.so";

namespace zrpd {

enum Operation : int32_t {
  kElementSize = 0,
  kElementCount = 1,
  kGetValue = 2,
  kSetValue = 3,
  kGetList = 4,
  kValidate = 6,
  kExecute = 8,
};

enum Item : int32_t {
  kDevModeCheck = 0x10001,
  kDriverOption = 0x10002,       // int 0/1 (check box 2243)
  kPrinterClass = 0x1000B,       // int, 4 for the maker's large-format printers
  kSourceFlags = 0x1000F,        // list of SourceFlagsRecord
  kCustomSizeMaximum = 0x1004C,  // two ints
  kCustomSizeMinimum = 0x1004D,  // two ints
  kMediaNames = 0x1005D,         // list of kMediaNameChars wide strings
  kPaper = 0x1008F,              // PaperSelection
  kPaperSource = 0x10093,        // int source id
  kAddForm = 0x100EF,            // FormRecord
  kDeleteForm = 0x100F0,         // wide string
  kPaperFlags = 0x100F1,         // list of ints in paper-list order
  kPaperFilter = 0x100F2,        // int
  kMediaType = 0x100F3,          // MediaRecord; its list
  kAvailableSources = 0x100F4,   // list of words
  kBorderless = 0x100F6,         // int 0, 3, 6; set also takes 1 (as 3), 4 and 5 (as 6)
  kBorderlessRolls = 0x100F7,    // list of BorderlessRollRecord
  kRollWidth = 0x10100,          // int; list of ints
  kRollWidthNames = 0x10101,     // list of kRollWidthNameChars wide strings
  kJobFlag = 0x10104,            // int 0/1
  kPrintQuality = 0x10124,       // QualityRecord; its list
  kPanelMode = 0x10129,          // int 0, 1, 2 (check box 2242)
};

inline constexpr int kMediaNameChars = 64;
inline constexpr int kRollWidthNameChars = 32;
inline constexpr int kFormNameChars = 32;
inline constexpr int kQualityNameChars = 66;

inline constexpr int32_t kSourceAllowsBorderless = 0x8;
inline constexpr int32_t kSourceAllowsUserSize = 0x400;
inline constexpr int32_t kPaperUnusableWithSource = 0x8;
inline constexpr int32_t kMediaAllowsBorderlessExtension = 0x1;
// In the media list: the media cannot be fed from the current paper source.
inline constexpr int32_t kMediaUnusableWithSource = 0x8;

#pragma pack(push, 1)
struct SourceFlagsRecord {
  WORD id;
  uint8_t reserved[6];
  int32_t flags;
};
struct PaperSelection {
  WORD id;
  WORD length;  // only for DMPAPER_USER, else 0
  WORD width;
};
struct FormRecord {
  char16_t name[kFormNameChars];
  int32_t width;
  int32_t height;
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
struct MediaRecord {
  int32_t value;
  int32_t reserved;
  int32_t flags;
};
struct BorderlessRollRecord {
  int32_t rollWidth;
  int32_t reserved[4];
};
struct QualityRecord {
  int32_t id;
  char16_t name[kQualityNameChars];
};
#pragma pack(pop)

static_assert(sizeof(SourceFlagsRecord) == 12);
static_assert(sizeof(PaperSelection) == 6);
static_assert(sizeof(FormRecord) == 88);
static_assert(sizeof(MediaRecord) == 12);
static_assert(sizeof(BorderlessRollRecord) == 20);
static_assert(sizeof(QualityRecord) == 136);

}  // namespace zrpd

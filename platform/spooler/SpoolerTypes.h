#pragma once

// The records and constants that the spooler calls exchange with their callers.

#include "platform/base/WinTypes.h"

#include <QString>

#include <cstdint>

using WORD = uint16_t;
using DWORD = uint32_t;

// A device mode: the public settings every program may read and write, followed by
// dmDriverExtra bytes that belong to the printer's driver. Lengths are tenths of a millimetre;
// dmPaperLength and dmPaperWidth are unsigned so that roll lengths up to 6.5 m fit.
struct DEVMODEW {
  char16_t dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  uint16_t dmPaperLength;
  uint16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
  int16_t dmCollate;
  char16_t dmFormName[32];
};

inline constexpr WORD DM_SPECVERSION = 0x0401;

// dmFields bits.
inline constexpr DWORD DM_ORIENTATION = 0x1;
inline constexpr DWORD DM_PAPERSIZE = 0x2;
inline constexpr DWORD DM_PAPERLENGTH = 0x4;
inline constexpr DWORD DM_PAPERWIDTH = 0x8;
inline constexpr DWORD DM_COPIES = 0x100;
inline constexpr DWORD DM_DEFAULTSOURCE = 0x200;
inline constexpr DWORD DM_PRINTQUALITY = 0x400;
inline constexpr DWORD DM_YRESOLUTION = 0x2000;
inline constexpr DWORD DM_FORMNAME = 0x10000;

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

// Paper ids with a fixed meaning.
inline constexpr WORD DMPAPER_A4 = 9;
inline constexpr WORD DMPAPER_USER = 256;

// DocumentPropertiesW modes; it answers IDOK or IDCANCEL.
inline constexpr DWORD DM_OUT_BUFFER = 2;
inline constexpr DWORD DM_IN_PROMPT = 4;
inline constexpr DWORD DM_IN_BUFFER = 8;

// DeviceCapabilitiesW capabilities.
inline constexpr WORD DC_PAPERS = 2;
inline constexpr WORD DC_PAPERSIZE = 3;
inline constexpr WORD DC_BINS = 6;
inline constexpr WORD DC_BINNAMES = 12;
inline constexpr WORD DC_PAPERNAMES = 16;
inline constexpr int kPaperNameChars = 64;
inline constexpr int kBinNameChars = 24;

// Error numbers that the spooler calls leave behind.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_CANCELLED = 1223;
inline constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr DWORD ERROR_PRINTER_NOT_FOUND = 3012;

// EnumPrintersW flags.
inline constexpr DWORD PRINTER_ENUM_LOCAL = 2;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 4;

struct PRINTER_INFO_2W {
  QString pPrinterName;
  QString pDriverName;
  QString pPortName;  // where the queue sends its jobs
  QString pLocation;
  QString pComment;
  DWORD Attributes = 0;
};

struct DRIVER_INFO_2W {
  DWORD cVersion = 0;  // the driver version the queue's PPD declares
  QString pName;       // the driver's name, e.g. "Zarno PX-4400"
  QString pEnvironment;
  QString pDriverPath;  // the queue's PPD on the server
};

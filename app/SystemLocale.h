#pragma once

#include <QString>

#include <cstdint>

// The locale identifier of the session's POSIX locale (LC_ALL, LC_MESSAGES, LANG, in that
// order): a language-territory pair maps to its identifier (de_AT to 0xC07, zh_TW to 0x404), a
// language alone or with an unknown territory to the language's main identifier; "C", "POSIX"
// and unknown languages give 0, which no table knows.
uint32_t SystemDefaultLcid();
uint32_t LcidOfPosixLocale(const QString& locale);

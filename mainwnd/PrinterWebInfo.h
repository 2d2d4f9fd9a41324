#pragma once

#include "platform/webinfo/WebInfoRequest.h"

#include <QString>

#include <cstdint>

// The request for the printer model's information page.

// The language number of a language code: "411" 1, "409" 2, "40C" 3, "410" 4, "407" 5, "40A" 6,
// "804" 7, "412" 8, "419" 9 (case-insensitive); any other text 2.
uint32_t LanguageIndex(const QString& languageCode);

// The model is the driver name without its first six characters (the maker's word and a
// blank), in the locale's encoding, cut to 63 bytes on a character boundary, zero-filled.
WebInfoRequest MakeWebInfoRequest(const QString& driverName, const QString& languageCode, uint32_t owner);

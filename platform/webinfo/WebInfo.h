#pragma once

#include "platform/webinfo/WebInfoRequest.h"

#include <QString>

// The maker's printer information: a page per model and language, shipped with the driver data
// in share/pictavo/webinfo ("<model>.<language>.html", "index.<language>.html").

// The entry point: opens the page of the request's model in its language, or the index of
// models when the model has no page. 1 when a page was opened, 0 for a request of another kind
// or when no page exists.
int ShowWebInformation(const WebInfoRequest* request);

// Language numbers 1 … 9: Japanese, English, French, Italian, German, Spanish, Chinese,
// Korean, Russian.
inline constexpr uint32_t kWebInfoLanguages = 9;
inline constexpr uint32_t kWebInfoEnglish = 2;

// The language code of a request's language number; English for any number it does not know.
QString WebInfoLanguageCode(uint32_t language);

// The page the request opens, "" when there is none. `pageFolder` is where the pages lie.
QString WebInfoPage(const WebInfoRequest& request, const QString& pageFolder);
QString DefaultWebInfoFolder();

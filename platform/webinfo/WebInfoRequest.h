#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The request the printer-information entry point receives, by address: 76 bytes,
// little-endian, laid out as the maker's library reads it.
struct WebInfoRequest {
  char model[64];     // printer model, the locale's encoding, zero-terminated and zero-filled
  uint32_t kind;      // 1: the model's information page
  uint32_t language;  // 1 Japanese … 9 Russian (see WebInfoLanguageCode)
  uint32_t owner;     // native id of the asking window, 0 when it has none
};
static_assert(sizeof(WebInfoRequest) == 76);
static_assert(offsetof(WebInfoRequest, kind) == 64);
static_assert(offsetof(WebInfoRequest, language) == 68);
static_assert(offsetof(WebInfoRequest, owner) == 72);
static_assert(std::endian::native == std::endian::little, "the record is little-endian");

inline constexpr uint32_t kWebInfoModelPage = 1;

#pragma once

// Image operations answer with 0 or an empty rectangle; nothing they meet escapes as an
// exception to the caller, but what was met is logged.

#include "imaging/ImagingLog.h"

#include <exception>
#include <utility>

template <typename Result, typename Operation>
Result NoThrow(Result failure, Operation&& operation) {
  try {
    return std::forward<Operation>(operation)();
  } catch (const std::exception& error) {
    qCWarning(lcImaging) << "an image operation failed:" << error.what();
  } catch (...) {
    qCWarning(lcImaging) << "an image operation failed";
  }
  return failure;
}

#pragma once

// Image operations answer with 0 or an empty rectangle; nothing they meet escapes as an
// exception to the caller.

#include <utility>

template <typename Result, typename Operation>
Result NoThrow(Result failure, Operation&& operation) {
  try {
    return std::forward<Operation>(operation)();
  } catch (...) {
    return failure;
  }
}

/*
 * Reads and sets libvips' own concurrency setting, which outlasts the calling test.
 */
#include "tests/imaging/DecodingThreads.h"

#include <vips/vips.h>

namespace imagingtest {

int DecodingThreads() { return vips_concurrency_get(); }
void SetDecodingThreads(int count) { vips_concurrency_set(count); }

}  // namespace imagingtest

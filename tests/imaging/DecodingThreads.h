#pragma once

// How many threads the second engine's library computes pixels with, for tests that must hold
// at any number of cores.
namespace imagingtest {

int DecodingThreads();
void SetDecodingThreads(int count);

}  // namespace imagingtest

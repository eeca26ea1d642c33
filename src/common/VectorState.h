#pragma once

// Clears the upper halves of the AVX registers (vzeroupper) on a processor that has them, and does
// nothing elsewhere. Library code that leaves them in use (seen after SQLite and Qt's time zones)
// makes every later SSE instruction of ours wait on them: the IGC decoding loop ran about three
// times slower for the rest of the process. Calling this after such library calls is portable,
// where building our code with VEX encoding (-mavx2) would not run on older processors.
void clearUpperVectorState();

#pragma once

namespace platform {

// Gives the memory the program has freed back to the system (the allocator keeps freed blocks
// for reuse otherwise). Costs a few milliseconds on a large heap; a no-op where the allocator
// has no such call.
void returnFreeMemory();

// Has the allocator give back what is freed at the top of a heap, the main one's and each
// thread's, once it passes 128 kB: its default until the first large block is freed. Left to
// itself it then holds up to twice the largest block freed, and the heap of a thread that has
// ended keeps what the thread used. Blocks of 128 kB and more are mapped on their own.
void keepHeapsShort();

} // namespace platform

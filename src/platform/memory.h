#pragma once

namespace platform {

// Gives the memory the program has freed back to the system (the allocator keeps freed blocks
// for reuse otherwise). Costs a few milliseconds on a large heap; a no-op where the allocator
// has no such call.
void returnFreeMemory();

} // namespace platform

// Memory freed after a large list (its answer's parse, the temporaries of
// its rows) stays with the allocator, spread over the threads' arenas, and
// keeps the process that much larger. This hands it back to the system.
#pragma once

namespace agent {

// Returns the allocator's free memory to the system, on a worker thread:
// it takes a few milliseconds for a few hundred megabytes. Nothing where the
// allocator has no such call.
void returnFreedMemoryLater();

}  // namespace agent

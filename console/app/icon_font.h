#pragma once

namespace agent {

// Makes the console's own copy of the Material icon font (in its resources)
// the only font of that family. Call before the first font is used.
void installIconFont();

}  // namespace agent

#include "core/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace agent {

void preferHugePages(const void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (data == nullptr || size < kHugePageWorthy) return;
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up, end rounds down: 5 MiB beginning at 1 MiB becomes 2 to 6 MiB.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    // Advice the kernel does not take (no huge pages configured) is harmless.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a rounded address, only for madvise
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

QByteArray largeByteBuffer(qsizetype capacity) {
    QByteArray buffer;
    buffer.reserve(capacity);
    // reserve() allocates without writing the contents, so the advice precedes their first use.
    preferHugePages(buffer.constData(), static_cast<std::size_t>(buffer.capacity()));
    return buffer;
}

}  // namespace agent

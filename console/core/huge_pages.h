// Large answers (tens of megabytes) pass through a few big buffers on their
// way to entities. Touching fresh memory one 4 KiB page at a time costs more
// than everything else done to such an answer, so these buffers ask the
// kernel for huge pages before their first touch. It is only advice: where
// the kernel has none to give, nothing changes.
#pragma once

#include <QByteArray>
#include <cstddef>

namespace agent {

// Buffers smaller than this keep the ordinary pages.
inline constexpr std::size_t kHugePageWorthy = std::size_t(4) << 20;

// Advises huge pages for the whole huge pages inside [data, data + size)
// that nothing has touched yet.
void preferHugePages(const void* data, std::size_t size);

// An empty array whose buffer holds `capacity` bytes, huge pages preferred
// when it is large.
QByteArray largeByteBuffer(qsizetype capacity);

}  // namespace agent

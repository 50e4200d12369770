/*
 * Under glibc, queues malloc_trim(0) on Qt's global pool and returns without waiting for it.
 */
#include "core/freed_memory.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace agent {

void returnFreedMemoryLater() {
#if defined(__GLIBC__)
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

}  // namespace agent

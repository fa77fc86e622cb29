#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Asks the system to back a large block of memory with huge pages where it
// can: a block written megabyte after megabyte then takes a few page faults,
// not one for every 4 KB (each costs microseconds, more under a hypervisor).
// Only the whole huge pages inside the block are advised; elsewhere nothing.
inline void adviseHugePages(void *block, std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t pagina = std::uintptr_t(2) << 20;
    const std::uintptr_t inicio = (reinterpret_cast<std::uintptr_t>(block) + pagina - 1) & ~(pagina - 1);
    const std::uintptr_t fim = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(pagina - 1);
    if (fim > inicio)
        madvise(reinterpret_cast<void *>(inicio), fim - inicio, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

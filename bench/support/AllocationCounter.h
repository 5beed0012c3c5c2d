#pragma once
// Counts every heap allocation the calling thread makes, wherever it comes from: operator new, the C
// library, SDL and the picture and font libraries all end in malloc, which this header replaces for the
// whole benchmark program (include it in exactly one file of a program). With QUARROW_ALLOC_TRACE=1 in
// the environment, each allocation made while Tracing() is on prints its call stack to stderr, which is
// how a stray allocation in a steady frame is found.
#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench {

struct AllocationCounter {
    static inline thread_local long long count = 0;
    static inline thread_local bool tracing = false;
    static inline thread_local bool inTrace = false;

    /// Allocations this thread made so far.
    static long long Count() { return count; }
    /// Prints the call stack of every allocation while on (with QUARROW_ALLOC_TRACE=1).
    static void Tracing(bool on) {
        static const bool wanted = [] {
            const char* v = std::getenv("QUARROW_ALLOC_TRACE");
            return v && v[0] == '1';
        }();
        tracing = on && wanted;
    }
    static void Note() {
        ++count;
        if (!tracing || inTrace) return;
        inTrace = true;
        void* frames[24];
        const int n = backtrace(frames, 24);
        static const char kRule[] = "--- allocation\n";
        (void)!write(2, kRule, sizeof kRule - 1);
        backtrace_symbols_fd(frames, n, 2);
        inTrace = false;
    }
};

}  // namespace bench

extern "C" {
void* malloc(std::size_t size) {
    bench::AllocationCounter::Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench::AllocationCounter::Note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    bench::AllocationCounter::Note();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    bench::AllocationCounter::Note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    bench::AllocationCounter::Note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    bench::AllocationCounter::Note();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

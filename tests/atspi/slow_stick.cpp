// Preloaded into the program by the screen reader test: a disk as slow as a memory stick, so a
// copy of a few megabytes takes long enough for its progress to be read while it runs. Each
// kernel copy of a megabyte or more waits a moment before it goes on as usual.
#include <dlfcn.h>
#include <sys/types.h>
#include <time.h>

extern "C" ssize_t copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t size, unsigned flags) {
    using Call = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const Call real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "copy_file_range"));
    if (size >= (size_t{1} << 20)) {
        const timespec pause{0, 300'000'000};
        nanosleep(&pause, nullptr);
    }
    return real(in, inAt, out, outAt, size, flags);
}

#pragma once
// The one list of the libc calls every test program is linked with wrapped (the linker's --wrap):
// those that change the disk (its names, bytes and times), and the two that say which file system
// a path lies on. CMake reads the names from here for its --wrap options (tests/CMakeLists.txt),
// and the recorder (file_calls.cpp) declares its __real_ and __wrap_ functions from here alone, so
// a __wrap_ defined for a call missing here fails the build (-Wmissing-declarations) instead of
// escaping the recorder unseen, and so does a call the --wrap options lost (its __real_ is never
// resolved). One entry a line: return type, name, parameters.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

// clang-format off
#define KV_WRAPPED_CALLS(CALL)                                                                     \
    CALL(int, open, (const char* path, int flags, ...))                                            \
    CALL(int, openat, (int dir, const char* path, int flags, ...))                                 \
    CALL(int, creat, (const char* path, mode_t mode))                                              \
    CALL(int, mkstemp, (char* pattern))                                                            \
    CALL(int, mkstemps, (char* pattern, int suffix))                                               \
    CALL(int, mkostemp, (char* pattern, int flags))                                                \
    CALL(int, mkostemps, (char* pattern, int suffix, int flags))                                   \
    CALL(ssize_t, write, (int fd, const void* bytes, size_t size))                                 \
    CALL(ssize_t, pwrite, (int fd, const void* bytes, size_t size, off_t at))                      \
    CALL(ssize_t, copy_file_range, (int in, off_t* inAt, int out, off_t* outAt, size_t size, unsigned flags)) \
    CALL(int, fsync, (int fd))                                                                     \
    CALL(int, fdatasync, (int fd))                                                                 \
    CALL(int, syncfs, (int fd))                                                                    \
    CALL(int, rename, (const char* from, const char* to))                                          \
    CALL(int, renameat, (int fromDir, const char* from, int toDir, const char* to))                \
    CALL(int, renameat2, (int fromDir, const char* from, int toDir, const char* to, unsigned flags)) \
    CALL(int, link, (const char* from, const char* to))                                            \
    CALL(int, linkat, (int fromDir, const char* from, int toDir, const char* to, int flags))       \
    CALL(int, symlink, (const char* target, const char* path))                                     \
    CALL(int, symlinkat, (const char* target, int dir, const char* path))                          \
    CALL(int, unlink, (const char* path))                                                          \
    CALL(int, unlinkat, (int dir, const char* path, int flags))                                    \
    CALL(int, mkdir, (const char* path, mode_t mode))                                              \
    CALL(int, mkdirat, (int dir, const char* path, mode_t mode))                                   \
    CALL(char*, mkdtemp, (char* pattern))                                                          \
    CALL(int, rmdir, (const char* path))                                                           \
    CALL(int, futimens, (int fd, const struct timespec times[2]))                                  \
    CALL(int, utimensat, (int dir, const char* path, const struct timespec times[2], int flags))   \
    CALL(int, statfs, (const char* path, struct statfs* out))                                      \
    CALL(int, fstatfs, (int fd, struct statfs* out))
// clang-format on

// The real call and its stand-in, for each entry (within extern "C").
#define KV_DECLARE_WRAPPED(type, name, params) \
    type __real_##name params;                 \
    type __wrap_##name params;

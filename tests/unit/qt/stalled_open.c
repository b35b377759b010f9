/* Loaded into the program under test with LD_PRELOAD: opening a path that ends in ".stalled"
 * never returns, as on a network mount that stopped answering. Every other open is the C
 * library's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

typedef int (*OpenFunction)(const char*, int, ...);

static int IsStalled(const char* path) {
    static const char kMark[] = ".stalled";
    size_t length = strlen(path);
    return length >= sizeof kMark - 1 && strcmp(path + length - (sizeof kMark - 1), kMark) == 0;
}

static int OpenOrStall(const char* name, const char* path, int flags, va_list rest) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) mode = va_arg(rest, mode_t);
    if (IsStalled(path)) {
        for (;;)
            pause();
    }
    OpenFunction real = (OpenFunction)dlsym(RTLD_NEXT, name);
    return real(path, flags, mode);
}

/* The C library has two names for open (open64 for large files); each takes the same arguments
 * and stalls the same way. */
#define DEFINE_STALLING_OPEN(name)                          \
    int name(const char* path, int flags, ...) {            \
        va_list rest;                                       \
        va_start(rest, flags);                              \
        int result = OpenOrStall(#name, path, flags, rest); \
        va_end(rest);                                       \
        return result;                                      \
    }

DEFINE_STALLING_OPEN(open)
DEFINE_STALLING_OPEN(open64)

// Loaded with LD_PRELOAD into a test's child process: makes the Nth call of
// one system call fail with a chosen errno, or kills the process at it, and
// records the calls that a save makes.
//
// Only calls made by the program's own code count, never those of the
// toolkit or the C library, and only while the child has armed the shim
// with quillmere_fault_arm(1), so that start-up and the message boxes are
// left alone. Set through the environment:
//   QUILLMERE_FAULT_LOG     file that gets one line per call: name, argument
//   QUILLMERE_FAULT_CALL    the call to fail, e.g. "fsync"
//   QUILLMERE_FAULT_NTH     which of its calls, counting from 1
//   QUILLMERE_FAULT_ERRNO   the error it fails with; "KILL" kills instead
//   QUILLMERE_FAULT_STICKY  when set, every later call of it fails too
//   QUILLMERE_FAULT_ALWAYS  "call:errno" or "call:errno:prefix": that call
//                           always fails (where its argument starts with
//                           the prefix), as on a filesystem without it;
//                           several of them separated by "|"
//   QUILLMERE_FAULT_SWAP    a path: whoever may write the folder swaps the
//                           save's temporary file for a symbolic link to it
//                           when the program looks at the temporary's name
//   QUILLMERE_FAULT_CHANGE  "call:path": another program appends a line to
//                           the file at the path when the first such call
//                           is made
//   QUILLMERE_FAULT_PLANT   a path: whoever may write the folder puts a
//                           symbolic link to it at the name of the first
//                           file of the save's own that the program creates
//                           by name, just before it does
//   QUILLMERE_FAULT_RELINK  "call:nth:path:target": another user replaces
//                           the file at the path with a symbolic link to
//                           the target just before the nth such call
//   QUILLMERE_FAULT_HOLD    a call ("read" or "pread") that never returns,
//                           as on a file system that no longer answers
// Opens with O_TMPFILE count as "open_tmpfile", apart from other opens.

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool armed = false;
bool configured = false;
int logDescriptor = -1;
const char *faultCall = nullptr;
long faultNth = 0;
int faultErrno = EIO;
bool faultKills = false;
bool faultSticky = false;
const char *holdCall = nullptr;
long faultSeen = 0;
struct Always
{
    char call[64];
    int error;
    char prefix[4096];
};
Always always[4] = {};
int alwaysCount = 0;
const char *swapFor = nullptr;
const char *plantFor = nullptr;
char changeAt[64] = {};
const char *changePath = nullptr;
char relinkAt[64] = {};
long relinkNth = 0;
long relinkSeen = 0;
char relinkPath[4096] = {};
char relinkTarget[4096] = {};
uintptr_t programStart = 0;
uintptr_t programEnd = 0;

int findProgram(struct dl_phdr_info *info, size_t, void *)
{
    // The first object is the program itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
            continue;
        const uintptr_t start = info->dlpi_addr + header.p_vaddr;
        if (programStart == 0 || start < programStart)
            programStart = start;
        if (start + header.p_memsz > programEnd)
            programEnd = start + header.p_memsz;
    }
    return 1;
}

void configure()
{
    configured = true;
    dl_iterate_phdr(findProgram, nullptr);
    if (const char *log = getenv("QUILLMERE_FAULT_LOG"))
        logDescriptor = int(
            syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    faultCall = getenv("QUILLMERE_FAULT_CALL");
    if (const char *nth = getenv("QUILLMERE_FAULT_NTH"))
        faultNth = strtol(nth, nullptr, 10);
    if (const char *error = getenv("QUILLMERE_FAULT_ERRNO")) {
        faultKills = strcmp(error, "KILL") == 0;
        faultErrno = faultKills ? 0 : int(strtol(error, nullptr, 10));
    }
    faultSticky = getenv("QUILLMERE_FAULT_STICKY") != nullptr;
    holdCall = getenv("QUILLMERE_FAULT_HOLD");
    swapFor = getenv("QUILLMERE_FAULT_SWAP");
    plantFor = getenv("QUILLMERE_FAULT_PLANT");
    if (const char *change = getenv("QUILLMERE_FAULT_CHANGE")) {
        const char *colon = strchr(change, ':');
        if (colon && size_t(colon - change) < sizeof changeAt) {
            memcpy(changeAt, change, size_t(colon - change));
            changePath = colon + 1;
        }
    }
    if (const char *relink = getenv("QUILLMERE_FAULT_RELINK")) {
        char text[8400] = {};
        strncpy(text, relink, sizeof text - 1);
        char *nth = strchr(text, ':');
        char *path = nth ? strchr(nth + 1, ':') : nullptr;
        char *target = path ? strchr(path + 1, ':') : nullptr;
        if (target && size_t(nth - text) < sizeof relinkAt) {
            *nth = *path = *target = '\0';
            strncpy(relinkAt, text, sizeof relinkAt - 1);
            relinkNth = strtol(nth + 1, nullptr, 10);
            strncpy(relinkPath, path + 1, sizeof relinkPath - 1);
            strncpy(relinkTarget, target + 1, sizeof relinkTarget - 1);
        }
    }
    if (const char *list = getenv("QUILLMERE_FAULT_ALWAYS")) {
        for (const char *entry = list; *entry && alwaysCount < 4;) {
            const char *end = strchr(entry, '|');
            const size_t length = end ? size_t(end - entry) : strlen(entry);
            char text[4200] = {};
            memcpy(text, entry, length < sizeof text - 1 ? length : sizeof text - 1);
            char *colon = strchr(text, ':');
            if (colon && size_t(colon - text) < sizeof always[0].call) {
                Always &one = always[alwaysCount++];
                memcpy(one.call, text, size_t(colon - text));
                char *rest = nullptr;
                one.error = int(strtol(colon + 1, &rest, 10));
                if (*rest == ':')
                    strncpy(one.prefix, rest + 1, sizeof one.prefix - 1);
            }
            entry += length + (end ? 1 : 0);
        }
    }
}

bool counts(const void *caller)
{
    const auto address = reinterpret_cast<uintptr_t>(caller);
    return armed && address >= programStart && address < programEnd;
}

void record(const char *name, const char *argument)
{
    if (logDescriptor < 0)
        return;
    char line[4200];
    const int length = snprintf(line, sizeof line, "%s %s\n", name, argument);
    if (length > 0)
        syscall(SYS_write, logDescriptor, line,
                size_t(length) < sizeof line ? size_t(length) : sizeof line - 1);
}

// Records the call and tells whether it must fail; errno is then set.
bool injected(const void *caller, const char *name, const char *argument)
{
    if (!counts(caller))
        return false;
    record(name, argument);
    if (changePath && strcmp(name, changeAt) == 0) {
        const int other = int(syscall(SYS_openat, AT_FDCWD, changePath, O_WRONLY | O_APPEND));
        static const char line[] = "changed by another program\n";
        syscall(SYS_write, other, line, sizeof line - 1);
        syscall(SYS_close, other);
        changePath = nullptr;
    }
    if (relinkNth > 0 && strcmp(name, relinkAt) == 0 && ++relinkSeen == relinkNth) {
        syscall(SYS_unlinkat, AT_FDCWD, relinkPath, 0);
        syscall(SYS_symlinkat, relinkTarget, AT_FDCWD, relinkPath);
    }
    // Counted like the log counts, the calls that always fail among them.
    if (faultCall && strcmp(name, faultCall) == 0 &&
        (++faultSeen == faultNth || (faultSticky && faultSeen > faultNth))) {
        if (faultKills)
            raise(SIGKILL);
        errno = faultErrno;
        return true;
    }
    for (int i = 0; i < alwaysCount; ++i) {
        if (strcmp(name, always[i].call) == 0 &&
            strncmp(argument, always[i].prefix, strlen(always[i].prefix)) == 0) {
            errno = always[i].error;
            return true;
        }
    }
    return false;
}

bool injectedFd(const void *caller, const char *name, int descriptor)
{
    char argument[16];
    snprintf(argument, sizeof argument, "%d", descriptor);
    return injected(caller, name, argument);
}

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

#define CALLER __builtin_return_address(0)

extern "C" {

void quillmere_fault_arm(int on)
{
    if (!configured)
        configure();
    armed = on != 0;
}

int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | __O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, unsigned));
        va_end(arguments);
    }
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (injected(CALLER, unnamed ? "open_tmpfile" : "open", path))
        return -1;
    const char *slash = strrchr(path, '/');
    if (plantFor && counts(CALLER) && !unnamed && (flags & O_CREAT) && slash &&
        strstr(slash + 1, ".quillmere-")) {
        syscall(SYS_symlinkat, plantFor, AT_FDCWD, path);
        plantFor = nullptr;
    }
    static auto call = real<int (*)(const char *, int, ...)>("open");
    const int descriptor = call(path, flags, mode);
    if (counts(CALLER)) {
        char argument[4200];
        snprintf(argument, sizeof argument, "%d %s", descriptor, path);
        record("=", argument);
    }
    return descriptor;
}

// Never returns where the call is the one to hold.
static void holdIf(const void *caller, const char *name)
{
    if (!configured)
        configure();
    if (holdCall && strcmp(holdCall, name) == 0 && counts(caller)) {
        for (;;)
            pause();
    }
}

ssize_t read(int descriptor, void *buffer, size_t count)
{
    holdIf(CALLER, "read");
    if (injectedFd(CALLER, "read", descriptor))
        return -1;
    static auto call = real<ssize_t (*)(int, void *, size_t)>("read");
    return call(descriptor, buffer, count);
}

ssize_t pread(int descriptor, void *buffer, size_t count, off_t offset)
{
    holdIf(CALLER, "pread");
    if (injectedFd(CALLER, "pread", descriptor))
        return -1;
    static auto call = real<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return call(descriptor, buffer, count, offset);
}

ssize_t write(int descriptor, const void *buffer, size_t count)
{
    if (injectedFd(CALLER, "write", descriptor))
        return -1;
    static auto call = real<ssize_t (*)(int, const void *, size_t)>("write");
    return call(descriptor, buffer, count);
}

ssize_t pwrite(int descriptor, const void *buffer, size_t count, off_t offset)
{
    if (injectedFd(CALLER, "pwrite", descriptor))
        return -1;
    static auto call = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return call(descriptor, buffer, count, offset);
}

int fsync(int descriptor)
{
    if (injectedFd(CALLER, "fsync", descriptor))
        return -1;
    static auto call = real<int (*)(int)>("fsync");
    return call(descriptor);
}

int ftruncate(int descriptor, off_t length)
{
    if (injectedFd(CALLER, "ftruncate", descriptor))
        return -1;
    static auto call = real<int (*)(int, off_t)>("ftruncate");
    return call(descriptor, length);
}

int fallocate(int descriptor, int mode, off_t offset, off_t length)
{
    if (injectedFd(CALLER, "fallocate", descriptor))
        return -1;
    static auto call = real<int (*)(int, int, off_t, off_t)>("fallocate");
    return call(descriptor, mode, offset, length);
}

int close(int descriptor)
{
    if (injectedFd(CALLER, "close", descriptor))
        return -1;
    static auto call = real<int (*)(int)>("close");
    return call(descriptor);
}

int fchmod(int descriptor, mode_t mode)
{
    if (injectedFd(CALLER, "fchmod", descriptor))
        return -1;
    static auto call = real<int (*)(int, mode_t)>("fchmod");
    return call(descriptor, mode);
}

int fchown(int descriptor, uid_t owner, gid_t group)
{
    if (injectedFd(CALLER, "fchown", descriptor))
        return -1;
    static auto call = real<int (*)(int, uid_t, gid_t)>("fchown");
    return call(descriptor, owner, group);
}

int fstat(int descriptor, struct stat *status)
{
    if (injectedFd(CALLER, "fstat", descriptor))
        return -1;
    static auto call = real<int (*)(int, struct stat *)>("fstat");
    return call(descriptor, status);
}

int stat(const char *path, struct stat *status)
{
    if (injected(CALLER, "stat", path))
        return -1;
    static auto call = real<int (*)(const char *, struct stat *)>("stat");
    return call(path, status);
}

int lstat(const char *path, struct stat *status)
{
    if (injected(CALLER, "lstat", path))
        return -1;
    const char *slash = strrchr(path, '/');
    if (swapFor && counts(CALLER) && slash && strstr(slash + 1, ".quillmere-") &&
        !strstr(slash + 1, ".quillmere-recovery-")) {
        syscall(SYS_unlinkat, AT_FDCWD, path, 0);
        syscall(SYS_symlinkat, swapFor, AT_FDCWD, path);
        swapFor = nullptr;
    }
    static auto call = real<int (*)(const char *, struct stat *)>("lstat");
    return call(path, status);
}

ssize_t readlink(const char *path, char *buffer, size_t size)
{
    if (injected(CALLER, "readlink", path))
        return -1;
    static auto call = real<ssize_t (*)(const char *, char *, size_t)>("readlink");
    return call(path, buffer, size);
}

int access(const char *path, int mode)
{
    if (injected(CALLER, "access", path))
        return -1;
    static auto call = real<int (*)(const char *, int)>("access");
    return call(path, mode);
}

int faccessat(int folder, const char *path, int mode, int flags)
{
    if (injected(CALLER, "faccessat", path))
        return -1;
    static auto call = real<int (*)(int, const char *, int, int)>("faccessat");
    return call(folder, path, mode, flags);
}

int rename(const char *from, const char *to)
{
    char argument[8400];
    snprintf(argument, sizeof argument, "%s %s", from, to);
    if (injected(CALLER, "rename", argument))
        return -1;
    static auto call = real<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    char argument[8400];
    snprintf(argument, sizeof argument, "%s %s", from, to);
    if (injected(CALLER, "renameat2", argument))
        return -1;
    static auto call = real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return call(fromFolder, from, toFolder, to, flags);
}

int mkdir(const char *path, mode_t mode)
{
    if (injected(CALLER, "mkdir", path))
        return -1;
    static auto call = real<int (*)(const char *, mode_t)>("mkdir");
    return call(path, mode);
}

// Logged with the descriptor written to.
ssize_t copy_file_range(int in, off_t *inOffset, int out, off_t *outOffset, size_t length,
                        unsigned flags)
{
    if (injectedFd(CALLER, "copy_file_range", out))
        return -1;
    static auto call =
        real<ssize_t (*)(int, off_t *, int, off_t *, size_t, unsigned)>("copy_file_range");
    return call(in, inOffset, out, outOffset, length, flags);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    char argument[8400];
    snprintf(argument, sizeof argument, "%s %s", from, to);
    if (injected(CALLER, "linkat", argument))
        return -1;
    static auto call = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return call(fromFolder, from, toFolder, to, flags);
}

int unlink(const char *path)
{
    if (injected(CALLER, "unlink", path))
        return -1;
    static auto call = real<int (*)(const char *)>("unlink");
    return call(path);
}

ssize_t listxattr(const char *path, char *list, size_t size)
{
    if (injected(CALLER, "listxattr", path))
        return -1;
    static auto call = real<ssize_t (*)(const char *, char *, size_t)>("listxattr");
    return call(path, list, size);
}

ssize_t getxattr(const char *path, const char *name, void *value, size_t size)
{
    if (injected(CALLER, "getxattr", path))
        return -1;
    static auto call = real<ssize_t (*)(const char *, const char *, void *, size_t)>("getxattr");
    return call(path, name, value, size);
}

int fsetxattr(int descriptor, const char *name, const void *value, size_t size, int flags)
{
    if (injectedFd(CALLER, "fsetxattr", descriptor))
        return -1;
    static auto call = real<int (*)(int, const char *, const void *, size_t, int)>("fsetxattr");
    return call(descriptor, name, value, size, flags);
}

int fcntl(int descriptor, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    const long argument = va_arg(arguments, long);
    va_end(arguments);
    if (injectedFd(CALLER, "fcntl", descriptor))
        return -1;
    static auto call = real<int (*)(int, int, ...)>("fcntl");
    return call(descriptor, command, argument);
}
}

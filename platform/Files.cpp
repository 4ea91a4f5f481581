// The program's own files: reading only regular files, without ever blocking
// on a pipe or a device that happens to carry a data file's name, and
// replacing files so that an interruption at any moment leaves either the old
// or the new contents on disk.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>

#include "platform/Platform.h"

namespace plat {

namespace {

// Opens path (for reading, or as `flags` say) when it is a regular file.
// O_NONBLOCK keeps the open itself from waiting for the other end of a named
// pipe (or a device); the file type is then checked on the open descriptor,
// so nothing can swap the file in between.
int OpenRegular(const std::string& path, int flags = O_RDONLY) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

template <class Bytes>
bool ReadInto(const std::string& path, Bytes& data, size_t limit) {
    int fd = OpenRegular(path);
    if (fd < 0) return false;
    bool ok = true;
    char chunk[10240];
    size_t total = 0;
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (got == 0) break;
        total += static_cast<size_t>(got);
        if (total > limit) {
            ok = false;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const char* p, size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, p, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;  // a full disk, a file-size limit (EFBIG), an I/O error
        }
        p += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool CanReadFile(const std::string& path) {
    int fd = OpenRegular(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool ReadRegularFile(const std::string& path, std::vector<unsigned char>& data, size_t limit) {
    return ReadInto(path, data, limit);
}

bool ReadRegularFile(const std::string& path, std::string& data, size_t limit) {
    return ReadInto(path, data, limit);
}

bool IsReplacementTempName(const std::string& name) {
    // "<name>.xxxxxxxx.tmp": a dot, eight lower-case hex digits, ".tmp".
    constexpr size_t tail = 1 + 8 + 4;
    if (name.size() <= tail) return false;
    size_t dot = name.size() - tail;
    if (name[dot] != '.' || name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
    for (size_t i = dot + 1; i < dot + 9; ++i)
        if (!IsHex(name[i])) return false;
    return true;
}

namespace {

bool WriteThroughTemporary(const std::string& path, const void* data, size_t size, bool replace) {
    IgnoreFileSizeSignal();
    std::random_device rd;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rd()));
        tmp = path + suffix;
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const char*>(data), size);
    // On disk before the name points at it: a crash after the rename must not
    // leave an empty or partial file under the old name.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = replace ? ::rename(tmp.c_str(), path.c_str()) == 0 : RenameNoReplace(tmp, path);
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));  // the rename itself
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, const void* data, size_t size) {
    return WriteThroughTemporary(path, data, size, true);
}

bool WriteNewFile(const std::string& path, const void* data, size_t size) {
    return WriteThroughTemporary(path, data, size, false);
}

bool AppendFile(const std::string& path, const void* data, size_t size) {
    int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const char*>(data), size);
    return ::close(fd) == 0 && ok;
}

bool TruncateFile(const std::string& path) {
    int fd = OpenRegular(path, O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, 0) == 0;
    return ::close(fd) == 0 && ok;
}

bool KeepCopy(const std::string& from, const std::string& to) {
    // A second name needs neither time nor space, and the replacing write
    // that follows gives `from` a new file, leaving this one to `to`.
    ::unlink(to.c_str());
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::string bytes;
    if (!ReadRegularFile(from, bytes, static_cast<size_t>(1) << 30)) return false;
    return ReplaceFile(to, bytes.data(), bytes.size());
}

int RemoveStaleTempFiles(const std::string& dir) {
    std::string folder = dir.empty() ? std::string(".") : dir;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!IsReplacementTempName(name)) continue;
        struct stat st {};
        std::string full = folder + "/" + name;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(full);
    }
    ::closedir(d);
    int removed = 0;
    for (const std::string& f : stale) removed += ::unlink(f.c_str()) == 0;
    return removed;
}

}  // namespace plat

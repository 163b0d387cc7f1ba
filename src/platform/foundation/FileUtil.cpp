/*
 * Wraps std::filesystem and POSIX calls, reporting system errors through return values and, in
 * several functions, an optional error text. Replacing a file goes through a temporary sibling and
 * a rename, so a reader of the target finds either the old bytes or the new ones. Copying and
 * walking look at a link itself, not its target, and so do not descend into linked folders met on
 * the way. The functions share no state except a counter that keeps temporary names apart.
 */
#include "platform/foundation/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace platform {

std::optional<std::string> FileUtil::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty file still yields an empty string, not nullopt: inserting zero characters sets
    // failbit on ss, which is not tested.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool FileUtil::writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    std::error_code ec;
    // A failure here is not reported by itself; with the folder missing, the open below fails and
    // supplies the error text.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::ostringstream tmpName;
    // Process, thread and counter together keep concurrent writers of one path off each other's
    // temporary file. The name extends path, so both lie in one folder, as rename cannot cross
    // file systems.
    tmpName << path << ".tmp." << getpid() << "." << std::hash<std::thread::id>()(std::this_thread::get_id()) << "."
            << counter++;
    std::string tmp = tmpName.str();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked. With 10 bytes and a first write of 4, the next
        // pass asks for 6 from offset 4.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            if (error) *error = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // Flushed before the rename; otherwise a crash could leave the target's name on incomplete
    // contents. close runs even when fsync failed, so the descriptor is not leaked.
    bool synced = ::fsync(fd) == 0;
    // Saved because close may overwrite errno before the message is built.
    int syncErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        if (error) *error = "cannot flush " + tmp + ": " + std::strerror(synced ? errno : syncErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot rename to " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtil::exists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a dangling link counts as existing. isDirectory, by contrast,
    // follows links.
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileUtil::isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileUtil::createDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec && !fs::is_directory(path)) {
        if (error) *error = ec.message();
        return false;
    }
    return fs::is_directory(path);
}

bool FileUtil::remove(const std::string& path, std::string* error) {
    std::error_code ec;
    // A missing path gives 0 with no error, while a failure gives the largest count, so ec must be
    // tested before n.
    auto n = fs::remove_all(path, ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    if (n == 0 && error) *error = "no such file";
    return n > 0;
}

bool FileUtil::copyRecursive(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    // The link's own status is taken, so a link is copied as a link, even a dangling one.
    auto st = fs::symlink_status(from, ec);
    if (ec || !fs::exists(st)) {
        if (error) *error = "no such file: " + from;
        return false;
    }
    if (fs::is_directory(st)) {
        // A destination folder that already exists is no error: the copy merges into it, and
        // regular files of the same name are overwritten.
        fs::create_directories(to, ec);
        if (ec) {
            if (error) *error = ec.message();
            return false;
        }
        // On an error the iterator becomes the end iterator, so the loop stops in either case and
        // the ec test after it tells a failure from a finished folder.
        for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (!copyRecursive(it->path().string(), (fs::path(to) / it->path().filename()).string(), error))
                return false;
        }
        if (ec) {
            if (error) *error = ec.message();
            return false;
        }
        return true;
    }
    if (fs::is_symlink(st)) {
        fs::copy_symlink(from, to, ec);
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

namespace {
void walkIn(const fs::path& root, const fs::path& rel, const FileUtil::WalkVisitor& visit) {
    std::error_code ec;
    // The listing is complete before the first visit, so a visitor that adds or deletes files does
    // not disturb the iteration. Sorting by name makes the order independent of the file system.
    std::vector<fs::directory_entry> entries;
    for (auto it = fs::directory_iterator(root / rel, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& e : entries) {
        fs::path childRel = rel.empty() ? e.path().filename() : rel / e.path().filename();
        // A link to a folder is reported as a non-folder and not entered, so link cycles cannot
        // trap the walk.
        bool dir = e.is_directory(ec) && !e.is_symlink(ec);
        if (visit(childRel.string(), dir) && dir) walkIn(root, childRel, visit);
    }
}
}  // namespace

void FileUtil::walk(const std::string& root, const WalkVisitor& visit) { walkIn(fs::path(root), fs::path(), visit); }

std::optional<double> FileUtil::modificationTime(const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
}

bool FileUtil::setModificationTime(const std::string& path, double seconds, std::string* error) {
    // Rounding down keeps the nanoseconds in the required range 0 to 999999999 for times before
    // 1970 too: -1.25 becomes -2 s plus 750000000 ns, where cutting toward zero would give a
    // negative part.
    double whole = std::floor(seconds);
    // The access time stays as it is.
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(whole), long((seconds - whole) * 1e9)}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return true;
}

bool FileUtil::setExtendedAttribute(const std::string& path, const std::string& name, const std::string& value) {
    // User attributes live in the "user." namespace on Linux.
    std::string full = name.rfind("user.", 0) == 0 ? name : "user." + name;
    return ::setxattr(path.c_str(), full.c_str(), value.data(), value.size(), 0) == 0;
}

std::optional<std::string> FileUtil::extendedAttribute(const std::string& path, const std::string& name) {
    // The same prefix rule as in the setter, so "tag" and "user.tag" name one attribute.
    std::string full = name.rfind("user.", 0) == 0 ? name : "user." + name;
    char buf[4096];
    // A value longer than the buffer makes the call fail, so it reads as nullopt, just like a
    // missing attribute.
    ssize_t n = ::getxattr(path.c_str(), full.c_str(), buf, sizeof buf);
    if (n < 0) return std::nullopt;
    return std::string(buf, size_t(n));
}

std::string FileUtil::join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // Looks only at the end of a: "a/" and "b" give "a/b".
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace platform

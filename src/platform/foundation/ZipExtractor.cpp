/*
 * Walks an archive's entries in order and turns each raw name into a checked relative path before
 * anything is written for it. A name that fails the check, or a link entry, is listed as refused
 * and the walk goes on, while a read or write failure ends it. File data goes into a temporary
 * sibling that takes the final name only after size and CRC agree, so a damaged entry leaves an
 * earlier file as it was. Files finished before a failure stay on disk and in the counts.
 */
#include "platform/foundation/ZipExtractor.h"

#include <sys/stat.h>
#include <unzip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/foundation/Unicode.h"

namespace fs = std::filesystem;

namespace platform {

// UTF-8 validity is checked before NFC and the split comes after it, so the segment checks see the
// name that will be written. Empty and "." segments are dropped: "a//./b.txt" gives "a/b.txt",
// while "a/../b" gives "". A name such as "./" has no segment left and also comes back empty,
// which extract() counts as refused.
std::string ZipExtractor::safeEntryPath(const std::string& entryName) {
    if (entryName.empty() || entryName.size() > 4096) return "";
    if (entryName.find('\\') != std::string::npos || entryName.find('\0') != std::string::npos) return "";
    if (entryName[0] == '/') return "";
    if (entryName.size() >= 2 && entryName[1] == ':') return "";  // drive prefix
    if (!Unicode::isValidUTF8(entryName)) return "";
    std::string name = Unicode::toNFC(entryName);
    std::string out;
    std::stringstream ss(name);
    std::string segment;
    while (std::getline(ss, segment, '/')) {
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return "";
        // Unsigned, because UTF-8 bytes from 0x80 up would be negative as signed char and so fall
        // below 0x20.
        for (unsigned char c : segment)
            if (c < 0x20) return "";
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

namespace {

// The upper 16 bits of the external attributes are read as a Unix mode only when the host byte
// says so. For 0xA1FF0000 the shift gives 0xA1FF, and the mask leaves 0xA000, the link type.
bool isSymlinkEntry(const unz_file_info64& info) {
    unsigned hostSystem = unsigned(info.version >> 8);
    if (hostSystem != 3 && hostSystem != 19) return false;  // Unix and OS X record modes
    unsigned mode = unsigned(info.external_fa >> 16);
    return (mode & S_IFMT) == S_IFLNK;
}

// Creates the folders of rel under root, refusing to pass through anything that is not a real folder.
bool makeParents(const fs::path& root, const std::string& rel, std::string& error) {
    fs::path current = root;
    fs::path relPath(rel);
    for (auto it = relPath.begin(); it != relPath.end(); ++it) {
        // The last component is left to the caller: "a/b/c.txt" makes a and a/b only.
        if (std::next(it) == relPath.end()) break;
        current /= *it;
        struct stat st;
        // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test instead of
        // being followed.
        if (::lstat(current.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = "not a folder: " + current.string();
                return false;
            }
        } else if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create " + current.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// The added "/x" is a dummy last component for makeParents to skip, so "a/b" creates a and a/b but
// no x.
bool makeFolder(const fs::path& root, const std::string& rel, std::string& error) {
    if (!makeParents(root, rel + "/x", error)) return false;
    return true;
}

}  // namespace

ZipExtractor::Result ZipExtractor::extract(const std::string& archivePath, const std::string& destination) {
    Result result;
    std::error_code ec;
    if (!fs::is_regular_file(archivePath, ec)) {
        result.status = Status::Missing;
        result.error = "archive not found: " + archivePath;
        return result;
    }
    // The return value is not used, since it is also false for a folder that already existed; the
    // next test decides.
    fs::create_directories(destination, ec);
    if (!fs::is_directory(destination, ec)) {
        result.status = Status::WriteFailed;
        result.error = "cannot create folder " + destination;
        return result;
    }
    fs::path root(destination);

    unzFile zip = unzOpen64(archivePath.c_str());
    if (!zip) {
        result.status = Status::Corrupt;
        result.error = "not a readable zip archive (truncated or corrupt): " + archivePath;
        return result;
    }

    std::vector<char> buffer(256 * 1024);
    // Keeps the first failure, so a later one cannot hide the cause. The loop condition reads the
    // same status, which is how a folder error ends the walk without a break.
    auto fail = [&](Status status, const std::string& message) {
        if (result.status == Status::Ok) {
            result.status = status;
            result.error = message;
        }
    };

    int rc = unzGoToFirstFile(zip);
    if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE) fail(Status::Corrupt, "cannot read the archive's directory");
    while (rc == UNZ_OK && result.status == Status::Ok) {
        unz_file_info64 info;
        char nameBuf[4097];
        if (unzGetCurrentFileInfo64(zip, &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) != UNZ_OK) {
            fail(Status::Corrupt, "cannot read an entry of the archive");
            break;
        }
        // Built from the recorded length, so a zero byte inside the name survives for
        // safeEntryPath to refuse.
        std::string name(nameBuf, std::min<size_t>(info.size_filename, sizeof nameBuf - 1));
        std::string rel = safeEntryPath(name);
        // Taken from the raw name, since safeEntryPath drops the trailing slash: "photos/" becomes
        // "photos".
        bool isDir = !name.empty() && name.back() == '/';
        if (rel.empty() || isSymlinkEntry(info)) {
            result.refused.push_back(name);
        } else if (isDir) {
            std::string error;
            if (!makeFolder(root, rel, error)) fail(Status::WriteFailed, error);
        } else {
            std::string error;
            if (!makeParents(root, rel, error)) {
                fail(Status::WriteFailed, error);
                break;
            }
            fs::path target = root / rel;
            struct stat st;
            if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
                fail(Status::WriteFailed, "cannot replace " + target.string() + ": not a plain file");
                break;
            }
            if (unzOpenCurrentFile(zip) != UNZ_OK) {
                fail(Status::Corrupt, "cannot open entry " + name);
                break;
            }
            fs::path tmp = target;
            tmp += ".unzip-tmp";
            FILE* out = std::fopen(tmp.c_str(), "wb");
            if (!out) {
                unzCloseCurrentFile(zip);
                fail(Status::WriteFailed, "cannot write " + tmp.string() + ": " + std::strerror(errno));
                break;
            }
            uint64_t written = 0;
            bool ok = true;
            for (;;) {
                int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
                if (n < 0) {
                    ok = false;
                    fail(Status::Corrupt, "bad data in entry " + name);
                    break;
                }
                if (n == 0) break;
                if (std::fwrite(buffer.data(), 1, size_t(n), out) != size_t(n)) {
                    ok = false;
                    fail(Status::WriteFailed, "cannot write " + target.string());
                    break;
                }
                written += uint64_t(n);
            }
            // fclose flushes what is still buffered, so a full disk may show only here. It runs
            // after a failed read or write too, and that earlier status stands.
            if (std::fclose(out) != 0 && ok) {
                ok = false;
                fail(Status::WriteFailed, "cannot write " + target.string());
            }
            int closeRc = unzCloseCurrentFile(zip);
            // minizip checks the CRC only once the promised size was read; data that ends early is damage too.
            if (ok && written != info.uncompressed_size) {
                ok = false;
                fail(Status::Corrupt, "entry " + name + " is shorter than the archive says");
            }
            if (ok && closeRc == UNZ_CRCERROR) {
                ok = false;
                fail(Status::Corrupt, "CRC mismatch in entry " + name);
            }
            if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
                ok = false;
                fail(Status::WriteFailed, "cannot replace " + target.string());
            }
            if (!ok) {
                std::remove(tmp.c_str());
                break;
            }
            result.filesWritten++;
            result.bytesWritten += written;
        }
        rc = unzGoToNextFile(zip);
        if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE) fail(Status::Corrupt, "cannot read the archive's directory");
    }
    unzClose(zip);
    return result;
}

}  // namespace platform

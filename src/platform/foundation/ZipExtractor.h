#pragma once
// Safe unpacking of zip archives: every entry is streamed to disk under the target folder, folders are
// created, existing files are replaced, other files are kept, and CRCs are checked. Entries that would
// land outside the target (absolute names, drive prefixes, backslashes, ".." segments, symbolic links)
// are refused and the rest is still written. Names are normalised to NFC.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ZipExtractor {
public:
    enum class Status {
        Ok,           // every acceptable entry was written (refused entries may be listed)
        Missing,      // no archive at that path
        Corrupt,      // not a zip archive, truncated, bad data or a CRC mismatch
        WriteFailed,  // the target could not be written
    };

    struct Result {
        Status status = Status::Ok;
        std::string error;
        std::vector<std::string> refused;  // entry names that were refused
        size_t filesWritten = 0;
        uint64_t bytesWritten = 0;
        bool ok() const { return status == Status::Ok; }
    };

    static Result extract(const std::string& archivePath, const std::string& destination);

    // The relative path an entry name may be written to, or "" when the name is refused.
    static std::string safeEntryPath(const std::string& entryName);
};

}  // namespace platform

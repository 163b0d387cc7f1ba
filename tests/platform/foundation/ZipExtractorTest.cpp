/*
 * Builds small archives with minizip, unpacks them with ZipExtractor and looks at the result and
 * at the files on disk. Writing the archives here allows entries that ordinary tools would not
 * produce, such as climbing paths and symbolic links. Bad names are refused one by one while the
 * rest is still unpacked, whereas damaged data makes the whole result Corrupt.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
struct Entry {
    std::string name;
    std::string content;
    bool symlink = false;
};

void writeZip(const std::string& path, const std::vector<Entry>& entries, bool stored = false) {
    zipFile z = zipOpen64(path.c_str(), 0);
    // ASSERT leaves only this helper on failure; the calling test carries on.
    ASSERT_TRUE(z);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // The upper 16 bits of the external attributes hold the Unix mode, and its S_IFLNK type
        // makes the entry a link whose content is the target path.
        if (e.symlink) info.external_fa = (uLong(S_IFLNK | 0777) << 16);
        // version made by: Unix (3) so the mode bits count.
        ASSERT_EQ(zipOpenNewFileInZip4_64(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          stored ? 0 : Z_DEFLATED, stored ? 0 : 6, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(z, e.content.data(), unsigned(e.content.size())), ZIP_OK);
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
}

// The placeholder makes an absent file show up as a plain mismatch in EXPECT_EQ.
std::string read(const std::string& path) { return FileUtil::readFile(path).value_or("<missing>"); }
}  // namespace

TEST(ZipExtractor, UnpacksFoldersAndFilesOverwritingButKeepingOthers) {
    test::TempDir dir;
    std::string zip = dir.file("set.zip");
    writeZip(zip, {{"images/", ""}, {"images/cat.png", "PNGDATA"}, {"Ёж.caf", "sound"}, {"deep/a/b/c.txt", "c"}});
    std::string target = dir.file("set0");
    FileUtil::createDirectories(target + "/images");
    FileUtil::writeFileAtomically(target + "/images/cat.png", "old");
    // Not in the archive, so extraction has to leave it alone, while the older cat.png is
    // replaced.
    FileUtil::writeFileAtomically(target + "/custom_0_1.caf", "recording");

    auto r = ZipExtractor::extract(zip, target);
    ASSERT_TRUE(r.ok()) << r.error;
    // Four entries but three files: "images/" is a folder and is not counted.
    EXPECT_EQ(r.filesWritten, 3u);
    EXPECT_EQ(read(target + "/images/cat.png"), "PNGDATA");
    EXPECT_EQ(read(target + "/Ёж.caf"), "sound");
    EXPECT_EQ(read(target + "/deep/a/b/c.txt"), "c");
    EXPECT_EQ(read(target + "/custom_0_1.caf"), "recording");
}

TEST(ZipExtractor, RefusesHostileNamesAndWritesTheGoodOnes) {
    test::TempDir dir;
    std::string zip = dir.file("evil.zip");
    std::vector<Entry> entries = {
        {"good.txt", "ok"},
        {"../escape.txt", "x"},
        {"a/../../escape2.txt", "x"},
        {"/abs.txt", "x"},
        {"C:evil.txt", "x"},
        {"c:/evil2.txt", "x"},
        {"dir\\win.txt", "x"},
        {"link", "/etc/passwd", true},
        {"sub/good2.txt", "ok2"},
    };
    writeZip(zip, entries);
    std::string target = dir.file("out");
    auto r = ZipExtractor::extract(zip, target);
    // Refused entries do not make the extraction fail. Of the nine, the two climbing paths, the
    // absolute one, the two with a drive letter, the backslash name and the link are refused; the
    // other two are written.
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.filesWritten, 2u);
    EXPECT_EQ(r.refused.size(), 7u);
    EXPECT_EQ(read(target + "/good.txt"), "ok");
    EXPECT_EQ(read(target + "/sub/good2.txt"), "ok2");
    EXPECT_FALSE(fs::exists(dir.file("escape.txt")));
    EXPECT_FALSE(fs::exists(dir.path() + "/../escape2.txt"));
    EXPECT_FALSE(fs::exists(target + "/link"));
    EXPECT_FALSE(fs::exists(target + "/dir\\win.txt"));
}

TEST(ZipExtractor, SafeEntryPathTable) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // An empty result means the name is refused. Single dots, doubled slashes and a trailing slash
    // are dropped, but any ".." is refused, even in "a/..", which would not leave the folder.
    const Case cases[] = {
        {"a.txt", "a.txt"}, {"./a/./b", "a/b"}, {"a//b", "a/b"}, {"..", ""}, {"a/..", ""}, {"/x", ""},
        {"D:x", ""},        {"a\\b", ""},       {"", ""},        {"a/b/", "a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZipExtractor::safeEntryPath(c.name), c.expected) << c.name;
    // Decomposed "й" (и + combining breve) comes out composed.
    EXPECT_EQ(ZipExtractor::safeEntryPath("\xD0\xB8\xCC\x86.caf"), "\xD0\xB9.caf");
    // The byte 0xFF cannot occur in UTF-8, so the whole name is refused instead of being repaired.
    EXPECT_EQ(ZipExtractor::safeEntryPath("bad\xFF"), "");
}

TEST(ZipExtractor, MissingTruncatedAndCorruptArchives) {
    test::TempDir dir;
    auto missing = ZipExtractor::extract(dir.file("none.zip"), dir.file("out"));
    EXPECT_EQ(missing.status, ZipExtractor::Status::Missing);
    EXPECT_FALSE(missing.error.empty());

    std::string zip = dir.file("a.zip");
    writeZip(zip, {{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}}, /*stored=*/true);
    std::string bytes = read(zip);

    std::string truncated = dir.file("truncated.zip");
    // A zip keeps its central directory at the end, so the first half has lost it. The file does
    // exist, hence Corrupt and not Missing.
    FileUtil::writeFileAtomically(truncated, bytes.substr(0, bytes.size() / 2));
    auto t = ZipExtractor::extract(truncated, dir.file("out1"));
    EXPECT_EQ(t.status, ZipExtractor::Status::Corrupt);

    std::string corrupt = dir.file("corrupt.zip");
    std::string flipped = bytes;
    // The local header takes 30 bytes and the name 5, so the data starts at 35 and offset 100 is
    // its 66th byte.
    flipped[100] ^= 0x55;  // inside a.txt's stored data: the CRC no longer matches
    FileUtil::writeFileAtomically(corrupt, flipped);
    auto c = ZipExtractor::extract(corrupt, dir.file("out2"));
    EXPECT_EQ(c.status, ZipExtractor::Status::Corrupt);
    EXPECT_NE(c.error.find("a.txt"), std::string::npos) << c.error;
    // The CRC is known to be wrong only after all the data is read, so the output must not be left
    // behind by then.
    EXPECT_FALSE(fs::exists(dir.file("out2/a.txt")));

    // The same damage, with a.txt also claiming more bytes than it holds: its data runs out
    // before the CRC is due, and the short, damaged file must not pass as written.
    std::string shortened = flipped;
    auto claimMore = [&](const std::string& signature, size_t sizeOffset) {
        // The first match belongs to a.txt, because it was written first and the stored letters
        // cannot contain a signature.
        size_t at = shortened.find(signature);
        ASSERT_NE(at, std::string::npos);
        // The size is little-endian, so this raises its lowest byte: 5000 is 0x1388, and 0x88
        // becomes 0x89 without a carry, claiming 5001.
        shortened[at + sizeOffset] = char(uint8_t(shortened[at + sizeOffset]) + 1);
    };
    // Both copies of the size are raised, so the two headers still agree and the shortfall shows
    // only when the data is read.
    claimMore(std::string("PK\x03\x04", 4), 22);  // the local header's uncompressed size
    claimMore(std::string("PK\x01\x02", 4), 24);  // the central directory's
    std::string lying = dir.file("lying.zip");
    FileUtil::writeFileAtomically(lying, shortened);
    auto l = ZipExtractor::extract(lying, dir.file("out4"));
    EXPECT_EQ(l.status, ZipExtractor::Status::Corrupt);
    EXPECT_NE(l.error.find("a.txt"), std::string::npos) << l.error;
    EXPECT_FALSE(fs::exists(dir.file("out4/a.txt")));

    std::string garbage = dir.file("garbage.zip");
    FileUtil::writeFileAtomically(garbage, "this is not a zip file at all");
    EXPECT_EQ(ZipExtractor::extract(garbage, dir.file("out3")).status, ZipExtractor::Status::Corrupt);
}

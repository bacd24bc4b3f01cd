// Tests of the ZIP central-directory reader on archives made by Info-ZIP zip.
#include "data/zipdir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/screens.h"

namespace {

namespace fs = std::filesystem;

class ZipDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-zipdir-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "src/Sub");
        std::ofstream(root_ / "src/SCREEN.ANS", std::ios::binary) << std::string(3000, 'A');
        std::ofstream(root_ / "src/Sub/Other.Asc", std::ios::binary) << "other\r\n";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// Stored, with zip64 records, and with a comment that holds an end signature of its own (a
// reader that took the last signature blindly would find no directory there): the names,
// sizes and methods of the central headers, and each stored entry's data where its local
// header says.
TEST_F(ZipDirTest, ReadsTheDirectoryOfInfoZipArchives) {
    for (const char* options : {"-0", "-fz -0", "-0 -fd"}) {
        SCOPED_TRACE(options);
        const fs::path archive = root_ / "A.ZIP";
        fs::remove(archive);
        // The comment's record says "disk 0x7878" and leaves room for its own comment.
        const std::string command = "cd '" + (root_ / "src").string() + "' && zip -q " + options +
                                    " -r ../A.ZIP SCREEN.ANS Sub && printf " +
                                    "'PK\\005\\006xxxxxxxxxxxxxxxx\\001\\001%0300d' 0 | " +
                                    "zip -q -z ../A.ZIP";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        const int fd = open(archive.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ZipDirectory directory;
        int error = 0;
        ASSERT_EQ(FindZipDirectory(fd, directory, error), ZipFault::None);
        std::vector<std::string> names;
        EXPECT_EQ(ForEachZipEntry(
                      directory,
                      [&](const ZipEntry& entry) {
                          names.push_back(entry.name);
                          if (entry.name.back() == '/') return true;
                          EXPECT_EQ(entry.method, kZipStored);
                          const std::string expected =
                              entry.name == "SCREEN.ANS" ? std::string(3000, 'A') : "other\r\n";
                          EXPECT_EQ(entry.size, expected.size());
                          uint64_t offset = 0;
                          EXPECT_EQ(ZipDataOffset(directory, entry, offset, error), ZipFault::None);
                          std::string data(expected.size(), '\0');
                          EXPECT_EQ(pread(fd, data.data(), data.size(), static_cast<off_t>(offset)),
                                    static_cast<ssize_t>(data.size()));
                          EXPECT_EQ(data, expected) << entry.name;
                          return true;
                      },
                      error),
                  ZipFault::None);
        close(fd);
        const std::vector<std::string> expected = {"SCREEN.ANS", "Sub/", "Sub/Other.Asc"};
        EXPECT_EQ(names, expected);
        std::vector<std::string> read;
        EXPECT_TRUE(ReadZipNames(archive.string(), read));
        EXPECT_EQ(read, expected);
    }
}

}  // namespace

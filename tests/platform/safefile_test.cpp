// Tests of file replacement: the temporary beside the final name, commit, abandon and the
// removal of registered temporaries.
#include "platform/safefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

namespace platform {
namespace {

using testfiles::FileSizeLimit;
using testfiles::FolderNames;

// Tests that new contents appear under a file's name in one step or not at all. Each test works in
// a fresh folder under /tmp. A replacement is begun, which makes a temporary beside the final
// name, then written, then committed or abandoned; the tests then look at contents, modes, inodes
// and leftover temporaries. Later tests use calls that run this whole sequence themselves, and
// named outputs, where a FIFO, socket, device or the program's own standard output is written into
// instead of replaced. For those, Drain reads the other end on its own thread so that the writer
// is not blocked.
class SafeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-safefile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Modes of new files depend on the umask, so it is fixed here: 0666 less 022 gives the
        // 0644 expected below. The old value is kept for TearDown because the umask belongs to the
        // whole process.
        umask_ = umask(022);
    }
    void TearDown() override {
        umask(umask_);
        std::filesystem::remove_all(root_);
    }
    std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
    void Write(const std::string& rel, const std::string& contents) {
        // The unnamed stream is destroyed at the end of the statement, so the data is flushed and
        // the file closed before the test goes on. An existing file is truncated in place and
        // keeps its inode and mode.
        std::ofstream(Host(rel), std::ios::binary | std::ios::trunc) << contents;
    }
    std::string Contents(const std::string& rel) const {
        std::ifstream in(Host(rel), std::ios::binary);
        // A missing file also reads as an empty string, so a test that expects empty contents has
        // to check separately that the file exists.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder that a replacement may have left behind.
    std::vector<std::string> Temporaries(const std::string& folder = "") const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Host(folder))) {
            const std::string name = entry.path().filename().string();
            // With position 0, rfind matches only at the start of the name, so a file such as
            // OTHER.TMP is not counted.
            if (name.rfind(".jubilo-", 0) == 0) found.push_back(name);
        }
        return found;
    }
    static mode_t ModeOf(const std::string& host) {
        struct stat st {};
        // lstat reports a link itself and not what it points to; the link tests rely on that.
        EXPECT_EQ(lstat(host.c_str(), &st), 0) << host;
        return st.st_mode;
    }

    std::string root_;
    mode_t umask_ = 0;
};

int WriteText(FileReplacement& r, const std::string& text) {
    return DosWrite(r.file, text.data(), static_cast<uint32_t>(text.size()));
}

TEST_F(SafeFileTest, CommitReplacesTheFileKeepingItsModeAndOwner) {
    Write("DATA", "old contents, longer than the new");
    ASSERT_EQ(chmod(Host("DATA").c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    // Giving a file to another user takes root, so ownership is checked only when the tests run as
    // root.
    if (root) {
        ASSERT_EQ(chown(Host("DATA").c_str(), 1234, 5678), 0);
    }

    FileReplacement r;
    ASSERT_EQ(BeginReplacementHost(r, Host("DATA")), kErrNone);
    EXPECT_EQ(r.finalHost, Host("DATA"));
    // The temporary has to be in the final file's own folder, since a rename works only within one
    // file system.
    EXPECT_EQ(r.tempHost.rfind(root_ + "/.jubilo-", 0), 0u) << r.tempHost;
    EXPECT_EQ(r.file.hostPath, r.tempHost);
    ASSERT_EQ(WriteText(r, "new"), kErrNone);
    EXPECT_EQ(Contents("DATA"), "old contents, longer than the new");  // untouched until commit
    ASSERT_EQ(CommitReplacement(r), kErrNone);

    EXPECT_EQ(Contents("DATA"), "new");
    EXPECT_EQ(ModeOf(Host("DATA")), S_IFREG | 0640);
    if (root) {
        struct stat st {};
        ASSERT_EQ(stat(Host("DATA").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    EXPECT_TRUE(r.tempHost.empty());
    EXPECT_EQ(r.file.fd, -1);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, ANewFileGetsTheDefaultModeAndTheDosSpellingOnDisk) {
    Write("Found.Txt", "old");
    ASSERT_EQ(chmod(Host("Found.Txt").c_str(), 0600), 0);
    setenv("JUBILO_DRIVE_C", root_.c_str(), 1);
    FileReplacement found;
    FileReplacement made;
    ASSERT_EQ(BeginReplacement(found, "C:\\FOUND.TXT"), kErrNone);
    ASSERT_EQ(BeginReplacement(made, "C:\\New.Txt"), kErrNone);
    // The DOS paths were resolved to host paths when the replacements began, so the commits below
    // work without the drive setting.
    unsetenv("JUBILO_DRIVE_C");
    EXPECT_EQ(found.finalHost, Host("Found.Txt"));
    EXPECT_NE(found.tempHost, made.tempHost);
    ASSERT_EQ(WriteText(found, "found"), kErrNone);
    ASSERT_EQ(WriteText(made, "made"), kErrNone);
    ASSERT_EQ(CommitReplacement(found), kErrNone);
    ASSERT_EQ(CommitReplacement(made), kErrNone);
    EXPECT_EQ(Contents("Found.Txt"), "found");
    EXPECT_EQ(ModeOf(Host("Found.Txt")), S_IFREG | 0600);
    EXPECT_EQ(Contents("New.Txt"), "made");
    EXPECT_EQ(ModeOf(Host("New.Txt")), S_IFREG | 0644);  // 0666 less the umask
}

TEST_F(SafeFileTest, ALinkAtTheFinalNameIsReplacedAndItsTargetLeftAlone) {
    std::filesystem::create_directory(Host("folder"));
    Write("target", "target contents");
    ASSERT_EQ(chmod(Host("target").c_str(), 0600), 0);
    const char* const targets[] = {"target", "missing", "folder"};
    for (const char* target : targets) {
        // Clears what the previous round left, by then a regular file. On the first round there is
        // nothing to remove, which is not an error.
        std::filesystem::remove(Host("LINK"));
        std::filesystem::create_symlink(Host(target), Host("LINK"));
        FileReplacement r;
        ASSERT_EQ(BeginReplacementHost(r, Host("LINK")), kErrNone) << target;
        ASSERT_EQ(WriteText(r, "replaced"), kErrNone);
        ASSERT_EQ(CommitReplacement(r), kErrNone) << target;
        EXPECT_EQ(ModeOf(Host("LINK")), S_IFREG | 0644) << target;
        EXPECT_EQ(Contents("LINK"), "replaced") << target;
    }
    EXPECT_EQ(Contents("target"), "target contents");
    EXPECT_EQ(ModeOf(Host("target")), S_IFREG | 0600);
    EXPECT_FALSE(std::filesystem::exists(Host("missing")));
    EXPECT_TRUE(std::filesystem::is_empty(Host("folder")));
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, OnlyFilesAndLinksCanBeReplaced) {
    std::filesystem::create_directory(Host("FOLDER"));
    ASSERT_EQ(mkfifo(Host("FIFO").c_str(), 0644), 0);
    struct Case {
        std::string host;
        int error;
    };
    const Case cases[] = {
        {Host("FOLDER"), kErrAccessDenied},
        {Host("FIFO"), kErrAccessDenied},
        {Host("NOWHERE/FILE"), kErrFileNotFound},
        {"", kErrFileNotFound},
    };
    for (const Case& c : cases) {
        FileReplacement r;
        EXPECT_EQ(BeginReplacementHost(r, c.host), c.error) << c.host;
        EXPECT_TRUE(r.tempHost.empty()) << c.host;
        EXPECT_EQ(r.file.fd, -1) << c.host;
    }
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(std::filesystem::is_empty(Host("FOLDER")));

    // A folder that took the name while the new file was written is not replaced either.
    FileReplacement r;
    ASSERT_EQ(BeginReplacementHost(r, Host("LATE")), kErrNone);
    std::filesystem::create_directory(Host("LATE"));
    // Begin accepted LATE because nothing stood there. The rule has to hold at commit time too,
    // and a refused commit removes its own temporary.
    EXPECT_EQ(CommitReplacement(r), kErrAccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(Host("LATE")));
    EXPECT_TRUE(r.tempHost.empty());
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, AnUncommittedReplacementLeavesTheOldFileAndNoTemporary) {
    Write("DATA", "old");
    {
        FileReplacement r;
        ASSERT_EQ(BeginReplacementHost(r, Host("DATA")), kErrNone);
        ASSERT_EQ(WriteText(r, "new"), kErrNone);
        // Shows that there is a temporary for the destructor to remove; otherwise finding none
        // afterwards would prove nothing.
        EXPECT_EQ(Temporaries().size(), 1u);
    }  // goes out of scope uncommitted
    EXPECT_EQ(Contents("DATA"), "old");
    EXPECT_TRUE(Temporaries().empty());

    FileReplacement r;
    ASSERT_EQ(BeginReplacementHost(r, Host("DATA")), kErrNone);
    ASSERT_EQ(WriteText(r, "new"), kErrNone);
    AbandonReplacement(r);
    EXPECT_TRUE(r.tempHost.empty());
    EXPECT_EQ(r.file.fd, -1);
    EXPECT_EQ(CommitReplacement(r), kErrFileNotOpen);  // nothing left to commit
    EXPECT_EQ(Contents("DATA"), "old");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, RemoveTemporariesUnlinksWhatIsRegistered) {
    Write("DATA", "old");
    FileReplacement a;
    FileReplacement b;
    ASSERT_EQ(BeginReplacementHost(a, Host("DATA")), kErrNone);
    ASSERT_EQ(BeginReplacementHost(b, Host("DATA")), kErrNone);
    Write("OTHER.TMP", "x");
    Write("KEPT.TMP", "x");
    RegisterTemporary(Host("OTHER.TMP"));
    RegisterTemporary(Host("KEPT.TMP"));
    UnregisterTemporary(Host("KEPT.TMP"));
    ASSERT_EQ(Temporaries().size(), 2u);

    // Takes away the temporaries of a and b, which were registered when the replacements began,
    // and OTHER.TMP. KEPT.TMP was taken off the list before.
    RemoveTemporaries();
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_FALSE(std::filesystem::exists(Host("OTHER.TMP")));
    EXPECT_TRUE(std::filesystem::exists(Host("KEPT.TMP")));
    EXPECT_EQ(Contents("DATA"), "old");
}

// What a signal handler does: a program killed while it writes a new file leaves the old one
// and no temporary.
TEST_F(SafeFileTest, ASignalHandlerRemovesTheTemporaryOfAKilledProgram) {
    Write("DATA", "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction sa {};
        // _exit skips destructors and exit handlers, so the removal the parent sees can only be
        // the work of RemoveTemporaries. Exit code 3 tells this path from 1, a failed preparation.
        sa.sa_handler = [](int) {
            RemoveTemporaries();
            _exit(3);
        };
        sigaction(SIGTERM, &sa, nullptr);
        FileReplacement r;
        if (BeginReplacementHost(r, Host("DATA")) != kErrNone) _exit(1);
        if (WriteText(r, "half") != kErrNone) _exit(1);
        // The byte tells the parent that the temporary exists and has been written to, so the
        // signal cannot come too early.
        if (write(ready[1], "r", 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's own write end closed, a child that exits early makes the read below return
    // 0 instead of waiting for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(Temporaries().size(), 1u);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    EXPECT_EQ(Contents("DATA"), "old");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, AFailedWriteLeavesTheOldFileByteForByte) {
    std::string old(5000, '\0');
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7);
    Write("DATA", old);
    FileReplacement r;
    ASSERT_EQ(BeginReplacementHost(r, Host("DATA")), kErrNone);
    {
        // 3000 bytes do not fit under a limit of 1000, so the write fails partway, as on a full
        // disk. The block confines the limit to this one write.
        FileSizeLimit limit(1000);
        EXPECT_EQ(WriteText(r, std::string(3000, 'n')), kErrDiskWrite);
    }
    AbandonReplacement(r);
    EXPECT_EQ(Contents("DATA"), old);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, ReplaceFileWritesTheWholeFileInOneStep) {
    Write("Data.Bin", "old contents, longer than the new");
    ASSERT_EQ(chmod(Host("Data.Bin").c_str(), 0640), 0);
    setenv("JUBILO_DRIVE_C", root_.c_str(), 1);
    ReplaceStep step = ReplaceStep::Begin;
    // The length is given because the literal contains a zero byte, where a plain C string would
    // end: n, e, w, 0, 0x1a and 0xff make 6.
    const std::string bytes("new\0\x1a\xff", 6);
    EXPECT_EQ(ReplaceFile("C:\\DATA.BIN", bytes, &step), kErrNone);  // the spelling on disk
    // The step argument may be left out, and empty contents still make a file; the mode check
    // below proves that it exists.
    EXPECT_EQ(ReplaceFile("C:\\NEW.BIN", ""), kErrNone);
    unsetenv("JUBILO_DRIVE_C");
    EXPECT_EQ(Contents("Data.Bin"), bytes);
    EXPECT_EQ(ModeOf(Host("Data.Bin")), S_IFREG | 0640);
    EXPECT_EQ(ModeOf(Host("NEW.BIN")), S_IFREG | 0644);
    EXPECT_EQ(Contents("NEW.BIN"), "");
    EXPECT_TRUE(Temporaries().empty());
}

// Every failure leaves what stood at the name as it was, and no temporary; the step says
// whether the temporary could be made at all.
TEST_F(SafeFileTest, AFailedReplaceFileChangesNothingAndSaysWhereItFailed) {
    const std::string old(3000, 'o');
    Write("DATA", old);
    std::filesystem::create_directory(Host("FOLDER"));
    struct Case {
        std::string host;
        rlim_t sizeLimit;
        int error;
        ReplaceStep step;
    };
    const Case cases[] = {
        {Host("FOLDER"), RLIM_INFINITY, kErrAccessDenied, ReplaceStep::Begin},
        {Host("NOWHERE/DATA"), RLIM_INFINITY, kErrFileNotFound, ReplaceStep::Begin},
        {"", RLIM_INFINITY, kErrFileNotFound, ReplaceStep::Begin},
        {Host("DATA"), 1000, kErrDiskWrite, ReplaceStep::WriteAndCommit},  // a full disk
    };
    for (const Case& c : cases) {
        // Starts at the value that is not expected, so a call that never sets the step is caught.
        ReplaceStep step =
            c.step == ReplaceStep::Begin ? ReplaceStep::WriteAndCommit : ReplaceStep::Begin;
        int error = kErrNone;
        {
            FileSizeLimit limit(c.sizeLimit);
            error = ReplaceHostFile(c.host, std::string(2000, 'n'), &step);
        }
        EXPECT_EQ(error, c.error) << c.host;
        EXPECT_EQ(step, c.step) << c.host;
        EXPECT_EQ(Contents("DATA"), old) << c.host;
        EXPECT_TRUE(Temporaries().empty()) << c.host;
    }
    EXPECT_TRUE(std::filesystem::is_empty(Host("FOLDER")));
}

TEST_F(SafeFileTest, CopyTailIntoKeepsTheBytesBeyondAPosition) {
    std::string old(200000, '\0');  // more than one buffer of the copy
    // Adding i / 256 makes neighbouring 256-byte blocks differ. i * 13 alone would repeat every
    // 256 bytes and could hide a tail taken from the wrong block.
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 13 + i / 256);
    Write("DATA", old);
    struct Case {
        uint32_t position;
        std::string expected;
    };
    // The positions are the start, the middle, exactly the end and beyond it. 150000 leaves a tail
    // of 50000 bytes; 200000 and 300000 leave none, which is not an error.
    const Case cases[] = {
        {0, old},
        {150000, old.substr(150000)},
        {200000, ""},
        {300000, ""},
    };
    for (const Case& c : cases) {
        DosFile from;
        from.fd = open(Host("DATA").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(from.fd, 0);
        FileReplacement r;
        ASSERT_EQ(BeginReplacementHost(r, Host("DATA")), kErrNone);
        ASSERT_EQ(WriteText(r, "head"), kErrNone);
        ASSERT_EQ(CopyTailInto(r, from, c.position), kErrNone) << c.position;
        ASSERT_EQ(CommitReplacement(r), kErrNone);
        EXPECT_EQ(Contents("DATA"), "head" + c.expected) << c.position;
        // The commit put a different file at DATA, so the next round needs the old contents back.
        Write("DATA", old);
    }
}

mode_t HostKind(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

ino_t InodeOf(const std::string& host) {
    struct stat st {};
    EXPECT_EQ(lstat(host.c_str(), &st), 0) << host;
    return st.st_ino;
}

// A backup made beside a file: a second name of the same file, put over whatever stood there,
// and nothing left behind, also when the backup is that file already.
TEST_F(SafeFileTest, ReplaceWithCopyOfGivesTheFileASecondName) {
    Write("LIST", "the old list");
    Write("BACKUP", "an earlier backup");
    ASSERT_EQ(chmod(Host("LIST").c_str(), 0640), 0);
    ASSERT_EQ(ReplaceWithCopyOf(Host("BACKUP"), Host("LIST")), kErrNone);
    EXPECT_EQ(InodeOf(Host("BACKUP")), InodeOf(Host("LIST")));
    EXPECT_EQ(ModeOf(Host("BACKUP")) & 07777, 0640u);
    EXPECT_TRUE(Temporaries().empty());
    // By POSIX, renaming one name of a file onto another name of the same file succeeds and does
    // nothing, so a temporary name would stay behind unless it is removed separately.
    ASSERT_EQ(ReplaceWithCopyOf(Host("BACKUP"), Host("LIST")), kErrNone);
    EXPECT_EQ(Contents("BACKUP"), "the old list");
    EXPECT_TRUE(Temporaries().empty());
    // The new list put in place later leaves the backup the old file.
    FileReplacement r;
    ASSERT_EQ(BeginReplacementHost(r, Host("LIST")), kErrNone);
    ASSERT_EQ(WriteText(r, "the new list"), kErrNone);
    ASSERT_EQ(CommitReplacement(r), kErrNone);
    // LIST now names a new inode while BACKUP still holds the old one. Writing into LIST in place
    // would have changed both.
    EXPECT_EQ(Contents("BACKUP"), "the old list");
}

// A link at From cannot be given a second name: its file's bytes and time stamp are copied into
// a regular file, and the link and its file stay as they were.
TEST_F(SafeFileTest, ReplaceWithCopyOfCopiesTheFileBehindALink) {
    std::string old(100000, '\0');
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 11 + i / 300);
    Write("REAL", old);
    // The stamp lies long in the past, so a copy that merely has the current time cannot pass.
    const timespec stamp[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host("REAL").c_str(), stamp, 0), 0);
    // The target is relative and is looked up from the link's own folder, not from the working
    // folder.
    ASSERT_EQ(symlink("REAL", Host("LIST").c_str()), 0);
    ASSERT_EQ(ReplaceWithCopyOf(Host("BACKUP"), Host("LIST")), kErrNone);
    EXPECT_EQ(HostKind(Host("BACKUP")), S_IFREG);
    EXPECT_NE(InodeOf(Host("BACKUP")), InodeOf(Host("REAL")));
    EXPECT_EQ(Contents("BACKUP"), old);
    struct stat st {};
    ASSERT_EQ(stat(Host("BACKUP").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(HostKind(Host("LIST")), S_IFLNK);
    EXPECT_EQ(Contents("REAL"), old);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, ReplaceWithCopyOfChangesNothingWhenItFails) {
    Write("LIST", "the list");
    ASSERT_EQ(mkdir(Host("FOLDER").c_str(), 0755), 0);
    Write("BACKUP", "kept");
    struct Case {
        std::string to, from;
        int error;
    };
    const Case cases[] = {
        {"FOLDER", "LIST", kErrAccessDenied},  // only a file or a link is replaced
        {"BACKUP", "MISSING", kErrFileNotFound},
        {"BACKUP", "FOLDER", kErrAccessDenied},  // only a file is copied
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceWithCopyOf(Host(c.to), Host(c.from)), c.error) << c.to << " " << c.from;
        EXPECT_EQ(Contents("BACKUP"), "kept");
        EXPECT_EQ(Contents("LIST"), "the list");
        EXPECT_EQ(HostKind(Host("FOLDER")), S_IFDIR);
        EXPECT_TRUE(Temporaries().empty());
    }
}

// The flavours of one display file go into place together or not at all.
TEST_F(SafeFileTest, ReplacementsThatBelongTogetherGoInTogetherOrNotAtAll) {
    Write("W.SCR", "old scr");
    Write("W.RIP", "old rip");
    FileReplacement scr;
    FileReplacement rip;
    ASSERT_EQ(BeginReplacementHost(scr, Host("W.SCR")), kErrNone);
    ASSERT_EQ(BeginReplacementHost(rip, Host("W.RIP")), kErrNone);
    ASSERT_EQ(DosWrite(scr.file, "new scr", 7), kErrNone);
    ASSERT_EQ(DosWrite(rip.file, "new rip", 7), kErrNone);
    // One of them can no longer go where it was to go: neither does.
    ASSERT_EQ(unlink(Host("W.RIP").c_str()), 0);
    ASSERT_EQ(mkdir(Host("W.RIP").c_str(), 0755), 0);
    std::vector<int> errors;
    EXPECT_NE(CommitReplacements({&scr, &rip}, errors), kErrNone);
    // There is one entry for each replacement, in the order given. W.SCR is refused as well,
    // although nothing stands in its own way, because the folder at W.RIP stops the whole group.
    EXPECT_EQ(errors, (std::vector<int>{kErrAccessDenied, kErrAccessDenied}));
    EXPECT_EQ(Contents("W.SCR"), "old scr");
    EXPECT_TRUE(Temporaries().empty());

    ASSERT_EQ(rmdir(Host("W.RIP").c_str()), 0);
    // The first pair is spent and its temporaries are gone, so a second attempt has to begin
    // again. W.RIP is absent by now, which a replacement accepts.
    FileReplacement scr2;
    FileReplacement rip2;
    ASSERT_EQ(BeginReplacementHost(scr2, Host("W.SCR")), kErrNone);
    ASSERT_EQ(BeginReplacementHost(rip2, Host("W.RIP")), kErrNone);
    ASSERT_EQ(DosWrite(scr2.file, "new scr", 7), kErrNone);
    ASSERT_EQ(DosWrite(rip2.file, "new rip", 7), kErrNone);
    EXPECT_EQ(CommitReplacements({&scr2, &rip2}, errors), kErrNone);
    EXPECT_EQ(Contents("W.SCR"), "new scr");
    EXPECT_EQ(Contents("W.RIP"), "new rip");
    EXPECT_TRUE(Temporaries().empty());
}

// What a reader gets from a descriptor until its writer closes it, on a thread of its own.
// Reads the FIFO whose read end is Fd until its writer is done. A read finds the end at once
// while no writer has the FIFO open yet, so the end counts only once something has come or
// the writer has returned (Got).
class Drain {
  public:
    // Takes over the descriptor, which the thread closes at the end. An interrupted read matches
    // none of the branches and is tried again, another error ends the loop, and an empty read
    // before any data waits a millisecond.
    explicit Drain(int fd) : thread_([this, fd] {
          char buffer[4096];
          for (;;) {
              const ssize_t n = read(fd, buffer, sizeof buffer);
              if (n > 0) {
                  got_.append(buffer, static_cast<size_t>(n));
              } else if (n < 0 && errno != EINTR) {
                  break;
              } else if (n == 0) {
                  // The flag covers a writer that failed or sent nothing; without it the thread
                  // would go on polling for ever.
                  if (!got_.empty() || writerDone_) break;
                  usleep(1000);
              }
          }
          close(fd);
      }) {}
    // The flag is set before the join so that a thread still waiting for a first byte can finish.
    // got_ has no lock and is therefore read only after the join. The write ends must be closed by
    // then, or the join does not return. A second call, such as the destructor's, finds nothing to
    // join.
    std::string Got() {
        writerDone_ = true;
        if (thread_.joinable()) thread_.join();
        return got_;
    }
    // Destroying a std::thread that is still joinable ends the program, so a test that returns
    // early has to join as well.
    ~Drain() { Got(); }

  private:
    std::string got_;
    std::atomic<bool> writerDone_{false};
    // Must stay the last member: members are initialised in the order of declaration, and the
    // thread uses the two above as soon as it starts.
    std::thread thread_;
};

TEST_F(SafeFileTest, ANamedOutputIsReplacedOnlyWhereAFileOrNothingOrALinkStands) {
    Write("FILE", "old");
    const ino_t oldFile = InodeOf(Host("FILE"));
    Write("target", "target contents");
    std::filesystem::create_symlink(Host("target"), Host("LINK-FILE"));
    std::filesystem::create_symlink(Host("missing"), Host("LINK-NOTHING"));
    std::filesystem::create_directory(Host("FOLDER"));
    std::filesystem::create_symlink(Host("FOLDER"), Host("LINK-FOLDER"));

    OutputWay way{};
    EXPECT_EQ(WriteNamedOutput(Host("FILE"), "new", &way), kErrNone);
    EXPECT_EQ(way, OutputWay::Replaced);
    EXPECT_EQ(Contents("FILE"), "new");
    // The old file still exists while the new one is made, so the two cannot share an inode number
    // by reuse.
    EXPECT_NE(InodeOf(Host("FILE")), oldFile);  // a new file renamed into place
    EXPECT_EQ(WriteNamedOutput(Host("NEW"), "new", &way), kErrNone);
    EXPECT_EQ(way, OutputWay::Replaced);
    EXPECT_EQ(Contents("NEW"), "new");
    // A link to a file, to nothing or to a folder is replaced, never followed.
    for (const char* link : {"LINK-FILE", "LINK-NOTHING", "LINK-FOLDER"}) {
        EXPECT_EQ(WriteNamedOutput(Host(link), "new", &way), kErrNone) << link;
        EXPECT_EQ(way, OutputWay::Replaced) << link;
        EXPECT_EQ(ModeOf(Host(link)), S_IFREG | 0644) << link;
        EXPECT_EQ(Contents(link), "new") << link;
    }
    EXPECT_EQ(Contents("target"), "target contents");
    EXPECT_FALSE(std::filesystem::exists(Host("missing")));
    EXPECT_TRUE(std::filesystem::is_empty(Host("FOLDER")));
    // A folder is refused.
    EXPECT_EQ(WriteNamedOutput(Host("FOLDER"), "new", &way), kErrAccessDenied);
    EXPECT_EQ(way, OutputWay::Refused);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SafeFileTest, ANamedFifoSocketOrDeviceIsWrittenIntoThroughLinksToo) {
    ASSERT_EQ(mkfifo(Host("FIFO").c_str(), 0644), 0);
    std::filesystem::create_symlink(Host("FIFO"), Host("LINK-FIFO"));
    std::filesystem::create_symlink("/dev/null", Host("LINK-NULL"));
    const std::string big(300 * 1024, 'b');  // more than a pipe holds
    for (const char* name : {"FIFO", "LINK-FIFO"}) {
        // A blocking open would wait for a writer, which this same thread is about to become, so
        // the FIFO is opened without waiting. The flag is then cleared so that reads wait for
        // data.
        const int reader = open(Host("FIFO").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);
        Drain drain(reader);
        OutputWay way{};
        EXPECT_EQ(WriteNamedOutput(Host(name), big, &way), kErrNone) << name;
        EXPECT_EQ(way, OutputWay::WrittenInto) << name;
        EXPECT_EQ(drain.Got(), big) << name;
    }
    EXPECT_TRUE(S_ISFIFO(ModeOf(Host("FIFO"))));
    EXPECT_TRUE(S_ISLNK(ModeOf(Host("LINK-FIFO"))));
    // A reader that goes away after its first read: the write fails (no SIGPIPE ends the
    // program).
    {
        const int reader = open(Host("FIFO").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);
        std::thread leaving([reader] {
            // Until the writer has the FIFO open a read ends at once with nothing: it goes
            // away only once it has read something.
            char buffer[16];
            while (read(reader, buffer, sizeof buffer) <= 0) usleep(1000);
            close(reader);
        });
        // The reader leaves after at most 16 bytes, and 300 KB are more than the pipe can take, so
        // the writer still has data to send when the read end closes.
        EXPECT_NE(WriteNamedOutput(Host("FIFO"), big), kErrNone);
        leaving.join();
    }
    OutputWay way{};
    EXPECT_EQ(WriteNamedOutput(Host("LINK-NULL"), "new", &way), kErrNone);
    EXPECT_EQ(way, OutputWay::WrittenInto);
    EXPECT_TRUE(S_ISLNK(ModeOf(Host("LINK-NULL"))));

    // A socket is connected to, whatever the length of its path.
    const std::string deep = Host(std::string(60, 'd')) + "/" + std::string(60, 'e');
    std::filesystem::create_directories(deep);
    const std::string socketPath = deep + "/SOCKET";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(deep);  // bound by a short name: the path is too long
    std::snprintf(address.sun_path, sizeof address.sun_path, "SOCKET");
    // The result is kept and checked only after the working folder is restored. That folder
    // belongs to the whole process, and a failed assertion returns at once.
    const int bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    std::filesystem::current_path(here);
    ASSERT_EQ(bound, 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The test folder has 27 characters; two names of 60, their separators and /SOCKET bring the
    // path to 156, while sun_path holds 108 on Linux.
    ASSERT_GT(socketPath.size(), sizeof address.sun_path);
    std::string got;
    // Runs beside the writer, which could otherwise fill the socket's buffer and wait for ever.
    // Got may be called at once here, because a read on an open connection waits and finds the end
    // only when the peer closes.
    std::thread accepter([&] {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0) got = Drain(connection).Got();
    });
    EXPECT_EQ(WriteNamedOutput(socketPath, big, &way), kErrNone);
    EXPECT_EQ(way, OutputWay::WrittenInto);
    accepter.join();
    close(listener);
    EXPECT_EQ(got, big);
    EXPECT_TRUE(Temporaries().empty());
}

// "-", and a link to this program's own standard output (as /dev/stdout is), write into the
// stream itself, be it a pipe or a file.
TEST_F(SafeFileTest, StandardOutputIsWrittenIntoByDashOrByALinkToIt) {
    std::filesystem::create_symlink("/proc/self/fd/1", Host("STDOUT"));
    std::filesystem::create_symlink(Host("STDOUT"), Host("LINK-STDOUT"));
    // Text already buffered must go to the real output before descriptor 1 changes, or it would
    // end up in the pipe and in got.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // Results are collected and checked at the end, because a failed check prints to standard
    // output, which is redirected in between.
    std::vector<int> errors;
    std::vector<OutputWay> ways;
    std::string got;
    {
        Drain drain(pipes[0]);
        dup2(pipes[1], STDOUT_FILENO);
        // Descriptor 1 is now the pipe's only write end, so restoring it below gives the drain its
        // end.
        close(pipes[1]);
        for (const std::string& name : {std::string("-"), Host("STDOUT"), Host("LINK-STDOUT")}) {
            OutputWay way{};
            // The last character of the name marks each write: the dash gives [-], and both link
            // names end in T, giving [T] twice.
            errors.push_back(WriteNamedOutput(name, "[" + name.substr(name.size() - 1) + "]", &way));
            ways.push_back(way);
        }
        dup2(saved, STDOUT_FILENO);  // the pipe's last writer gone: the drain ends
        got = drain.Got();
    }
    Write("OUT", "");
    const int file = open(Host("OUT").c_str(), O_WRONLY);
    ASSERT_GE(file, 0);
    std::fflush(stdout);
    dup2(file, STDOUT_FILENO);
    close(file);
    // Kept to show later that the file was written into, since replacing it would put another
    // inode at the name.
    const ino_t inode = InodeOf(Host("OUT"));
    OutputWay way{};
    errors.push_back(WriteNamedOutput(Host("STDOUT"), "into the file", &way));
    ways.push_back(way);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    for (size_t n = 0; n < errors.size(); ++n) {
        EXPECT_EQ(errors[n], kErrNone) << n;
        EXPECT_EQ(ways[n], OutputWay::StandardOutput) << n;
    }
    EXPECT_EQ(got, "[-][T][T]");
    EXPECT_EQ(Contents("OUT"), "into the file");
    EXPECT_EQ(InodeOf(Host("OUT")), inode);
    EXPECT_TRUE(S_ISLNK(ModeOf(Host("STDOUT"))));
    EXPECT_TRUE(Temporaries().empty());
}

}  // namespace
}  // namespace platform

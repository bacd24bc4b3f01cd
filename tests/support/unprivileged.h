// Running part of a test as a user without privileges (CI runs as root, who may read and write
// everything): RunUnprivileged forks, gives the child the user's ids and runs the body there,
// with the gtest checks of the body reported as usual.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testuser {

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The running user when that is not root, else "nobody"; false when there is none.
inline bool UnprivilegedAccount(Account& account) {
    if (geteuid() != 0) {
        account = {geteuid(), getegid()};
        return true;
    }
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr || entry->pw_uid == 0) return false;
    account = {entry->pw_uid, entry->pw_gid};
    return true;
}

// Gives the folders (and all in them) to the account and lets it pass the folders above them.
inline void GiveTo(const Account& account, const std::vector<std::string>& folders) {
    if (geteuid() != 0) return;
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        lchown(folder.c_str(), account.uid, account.gid);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            lchown(entry.path().c_str(), account.uid, account.gid);
        for (fs::path up = fs::absolute(folder).parent_path(); up != up.root_path();
             up = up.parent_path()) {
            struct stat st{};
            if (stat(up.c_str(), &st) == 0) chmod(up.c_str(), (st.st_mode & 07777) | S_IXOTH);
        }
    }
}

// Runs body as the unprivileged account after giving it the folders; when there is none the
// test is skipped with a line that says so. Use as the whole rest of a test:
//   RUN_UNPRIVILEGED({dir}, [&] { ...checks... });
inline void RunUnprivileged(const std::vector<std::string>& folders,
                            const std::function<void()>& body) {
    Account account;
    if (!UnprivilegedAccount(account)) {
        std::printf("SKIP: no unprivileged user (nobody) on this machine\n");
        GTEST_SKIP() << "no unprivileged user (nobody) on this machine";
    }
    if (geteuid() != 0) {
        body();
        return;
    }
    GiveTo(account, folders);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(account.gid, account.gid, account.gid) != 0 ||
            setresuid(account.uid, account.uid, account.uid) != 0) {
            std::printf("could not become uid %u\n", static_cast<unsigned>(account.uid));
            std::fflush(nullptr);
            _exit(2);
        }
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its lines are above)";
}

}  // namespace testuser

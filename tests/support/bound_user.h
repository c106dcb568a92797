#pragma once
// Checks that need a user whom file permissions bind. The superuser ignores them, so a test that runs as
// root runs such a check in a child process as the user "nobody"; any other user runs it in place. A system
// without that user skips the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

struct BoundUser {
    uid_t uid;
    gid_t gid;
    bool other; // not the process's own user: the check runs in a child process as this user
};

// The user a check runs as: this process's own when it is not the superuser, else "nobody".
inline std::optional<BoundUser> bound_user() {
    if (::geteuid() != 0)
        return BoundUser{::geteuid(), ::getegid(), false};
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0)
        return std::nullopt;
    return BoundUser{nobody->pw_uid, nobody->pw_gid, true};
}

// Runs `check` as `user`; it returns what went wrong, the empty text when nothing did.
inline void check_as(const BoundUser &user, const std::function<std::string()> &check) {
    if (!user.other) {
        EXPECT_EQ(check(), "");
        return;
    }
    EXPECT_EXIT(
        {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
                std::fputs("cannot become the other user", stderr);
                std::_Exit(2);
            }
            const std::string fault = check();
            std::fputs(fault.c_str(), stderr);
            std::_Exit(fault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

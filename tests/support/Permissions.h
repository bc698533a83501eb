// File permissions that hold for root too: while a PermissionsApply lives, the calling thread
// lacks the capabilities that let root read and write past a file's mode, so a read-only folder
// is read-only for the test as it is for a player. Without root it changes nothing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vantrel2::testing {

class PermissionsApply {
  public:
    PermissionsApply() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) Fail("capget");
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header_, reduced) != 0) Fail("capset");
    }
    ~PermissionsApply() {
        if (::syscall(SYS_capset, &header_, saved_) != 0) Fail("capset");
    }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

  private:
    static void Fail(const char* what) {
        std::perror(what);
        std::abort();  // a test that cannot set up its permissions would test nothing
    }
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

}  // namespace vantrel2::testing

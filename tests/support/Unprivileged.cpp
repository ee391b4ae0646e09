#include "support/Unprivileged.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

namespace {

// The rights by which root passes over the modes of files and folders.
constexpr std::array<int, 2> kOverFileModes = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

} // namespace

QString Unprivileged::become()
{
    if (::geteuid() != 0)
        return {};
    // Out of the bounding set first: a program root starts (the stand-in, the report reader) would have them again.
    for (const int right : kOverFileModes) {
        if (::prctl(PR_CAPBSET_DROP, right, 0, 0, 0) != 0)
            return QStringLiteral("root cannot give up its rights over file modes here (no right to change the rights "
                                  "of the programs it starts)");
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> rights{};
    if (::syscall(SYS_capget, &header, rights.data()) != 0)
        return QStringLiteral("the rights of the process cannot be read");
    for (const int right : kOverFileModes) {
        __user_cap_data_struct& word = rights.at(size_t(CAP_TO_INDEX(right)));
        word.effective &= ~CAP_TO_MASK(right);
        word.permitted &= ~CAP_TO_MASK(right);
        word.inheritable &= ~CAP_TO_MASK(right);
    }
    if (::syscall(SYS_capset, &header, rights.data()) != 0)
        return QStringLiteral("root cannot give up its rights over file modes here");
    return {};
}

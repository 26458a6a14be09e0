#pragma once
// A file call that a signal interrupted (EINTR) is made again, as the system
// would have had the signal come a moment later; but first the program is
// asked whether the signal ends it (FileCalls::checkCancel), which throws
// when it does.
#include <cerrno>
#include <type_traits>

#include "files/file_calls.h"

namespace zentilo {

template <class Call>
auto retryInterrupted(FileCalls& calls, Call&& call) -> decltype(call()) {
    for (;;) {
        auto result = call();
        bool failed;
        if constexpr (std::is_pointer_v<decltype(result)>) {
            failed = result == nullptr;
        } else {
            failed = result < 0;
        }
        if (!failed || errno != EINTR) return result;
        calls.checkCancel();
    }
}

}  // namespace zentilo

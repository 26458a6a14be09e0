/*
 * Finds an executable setpriv when the effective user is root, and builds the argument list that
 * has it change user and group before running the binary.
 */
#include "e2e/as_nobody.h"

#include <unistd.h>

namespace zentilo::e2e {

std::string nobodySetpriv(std::string& reason) {
    if (geteuid() != 0) {
        reason = "needs root to run the program as nobody";
        return {};
    }
    for (const char* path : {"/usr/bin/setpriv", "/bin/setpriv"}) {
        if (access(path, X_OK) == 0) return path;
    }
    reason = "setpriv is missing";
    return {};
}

std::vector<std::string> nobodyArgv(const std::string& setpriv) {
    // The groups are cleared because root's supplementary groups would otherwise stay in force.
    return {setpriv, "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNogroup), "--clear-groups",
            ZENTILO_BINARY};
}

}  // namespace zentilo::e2e

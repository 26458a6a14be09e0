#pragma once
// The program run as the unprivileged user nobody, for whom file permissions
// hold (root passes every permission check), through setpriv.
#include <sys/types.h>

#include <string>
#include <vector>

namespace zentilo::e2e {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// setpriv's path when the tests can run the program as nobody: they run as
// root and setpriv is there. Otherwise empty, with the reason.
std::string nobodySetpriv(std::string& reason);

// The command line that runs the binary as nobody through that setpriv.
std::vector<std::string> nobodyArgv(const std::string& setpriv);

}  // namespace zentilo::e2e

#include "terminal/signal_flags.h"

namespace zentilo {

SignalReach gSignalReach;

}  // namespace zentilo

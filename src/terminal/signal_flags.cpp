#include "terminal/signal_flags.h"

namespace zentilo::signal_flags {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t hungUp = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t woken = 0;
int wakePipe[2] = {-1, -1};

}  // namespace zentilo::signal_flags

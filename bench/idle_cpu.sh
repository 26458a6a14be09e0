#!/bin/sh
# The CPU time the program uses while its field editor waits for a key.
#
#   bench/idle_cpu.sh BUILD_DIR/zentilo [SECONDS]
#
# Starts the binary in an 80 x 25 pseudo-terminal, opens the editor (Down five
# times, Enter), lets it idle for SECONDS (default 5) while reading what it
# writes, and prints the user and system time it used meanwhile, from
# /proc/PID/stat, as a share of one core. A measurement, not a test: it checks
# nothing.
set -eu
if [ $# -lt 1 ]; then
    echo "usage: $0 ZENTILO_BINARY [SECONDS]" >&2
    exit 2
fi
exec python3 - "$1" "${2:-5}" <<'EOF'
import fcntl, os, pty, select, signal, struct, sys, termios, time

binary, seconds = sys.argv[1], float(sys.argv[2])
ticks_per_second = os.sysconf("SC_CLK_TCK")

pid, master = pty.fork()
if pid == 0:
    # The size is set on the terminal before the program looks at it.
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.environ["TERM"] = "xterm-256color"
    os.execv(binary, [binary])

output = b""
def drain(period):
    """Reads the program's output for the period so that it never blocks."""
    global output
    end = time.monotonic() + period
    while (left := end - time.monotonic()) > 0:
        if select.select([master], [], [], left)[0]:
            output += os.read(master, 65536)

def cpu_seconds():
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks_per_second  # utime, stime

drain(1.0)
os.write(master, b"\x1b[B" * 5)
drain(0.5)
os.write(master, b"\r")
drain(0.5)
if b"EDITORI" not in output:
    os.kill(pid, signal.SIGTERM)
    sys.exit("the editor did not open; the program wrote: %r" % output[-400:])
before, output, start = cpu_seconds(), b"", time.monotonic()
drain(seconds)
used, elapsed, written = cpu_seconds() - before, time.monotonic() - start, len(output)
os.write(master, b"\x1b")
drain(0.3)
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)

print(f"editor idle for {elapsed:.2f} s: {used:.3f} s CPU (user+system) = "
      f"{100 * used / elapsed:.2f} % of one core; {written} bytes written to the terminal "
      f"(tick {1000 / ticks_per_second:.0f} ms)")
EOF

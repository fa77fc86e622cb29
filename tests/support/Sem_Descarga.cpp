// Loaded into every test program (LD_PRELOAD): a flush to the disk returns at once.
// The tests kill processes but never cut the power, so what a flush guarantees is never
// what they check; SQLite's flushes at each commit were most of their time on a busy disk.
#include <unistd.h>

extern "C" {
int fsync(int) { return 0; }
int fdatasync(int) { return 0; }
}

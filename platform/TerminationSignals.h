#pragma once

// Ends the program on SIGTERM, SIGINT and SIGHUP the way a job is expected to end: first
// every child's process group (LiveProcessGroups, with their grace), then the event loops,
// the program returning 128 plus the signal, the status a shell gives a program that a
// signal ended. A signal that the program was started with ignored (nohup, a background
// job of a script) stays ignored, as whoever started it asked; except, when asked for,
// SIGINT: a script's background jobs start with it ignored, and a script that stops its job
// with `kill -INT` means it as Ctrl-C.
// Call once a QCoreApplication exists; the handling lasts as long as it does.
enum class IgnoredInterrupt { StaysIgnored, Handled };
void HandleTerminationSignals(IgnoredInterrupt ignoredInterrupt = IgnoredInterrupt::StaysIgnored);

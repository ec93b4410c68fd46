#pragma once
// Signals as the game meets them. SIGINT, SIGTERM and SIGHUP are requests to end the
// program, delivered as quit events at the next step boundary; a second request while
// the program is already ending ends it at once (its files are always replaced whole, so
// nothing is damaged). Crash signals (and the others that dump core) give the terminal
// back and then end the program as they would have. In every case the terminal is left in its
// normal state.
#include <termios.h>

#include <string>

namespace velmoran::real {

// Installs the handlers. Must come before the terminal library is started, so that it
// keeps to its own signals.
void InstallSignalHandlers();
void RemoveSignalHandlers();

// Readable when a quit signal has arrived: the terminal waits on it beside its input.
int SignalWakeFd();
// True once for each quit signal that arrived since the last call.
bool TakeQuitSignal();

// Ctrl+C from a raw keyboard: true for the first request; a second request ends the
// program at once.
bool NoteQuitKey();

// How to put the terminal back from inside a signal handler: its normal settings and
// the bytes that leave the full-screen mode. Cleared when the terminal is given back
// in the ordinary way.
void SetTerminalRestore(int fd, const termios& normal, const std::string& sequence);
void ClearTerminalRestore();

// Restores the terminal (when it is still taken) and ends the process with `status`
// without running any more of the program.
[[noreturn]] void ExitAtOnce(int status);

}  // namespace velmoran::real

#pragma once
// Signals as the game meets them.
//
// SIGINT, SIGTERM, SIGHUP and SIGXCPU (a soft CPU-time limit reached) are requests to end
// the program, delivered as quit events at the next step boundary; a request that comes
// while the exit runs only hurries it, so the files are still written. Only a program that has not
// ended several seconds after the first request is ended by the next one at once (the terminal
// given back first). SIGPIPE and SIGXFSZ are ignored (the write that caused them fails instead),
// and SIGUSR1, SIGUSR2 and SIGALRM do nothing: the game survives them. Every other signal that
// would end the process gives the terminal back first and then ends it as it would have. In every
// case the terminal is left in its normal state.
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

// How to put the terminal back from inside a signal handler: its normal settings and
// the bytes that leave the full-screen mode, both for the descriptor that is the
// terminal. Cleared when the terminal is given back in the ordinary way.
void SetTerminalRestore(int fd, const termios& normal, const std::string& sequence);
void ClearTerminalRestore();

}  // namespace velmoran::real

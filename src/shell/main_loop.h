#pragma once
// The program from start to end: start-up, the endless match of games, the exit.
#include <string>
#include <string_view>

namespace velmoran {

// Start-up, then games until the player quits; ends the program (sys::EndProgram).
[[noreturn]] void Main(std::string_view command_line);
// One turn of SideToMove; sets QuitFromTurn when the program must exit.
void PlayTurn();
// Saves an unfinished game, the tallies and the settings, shows the closing notice and
// ends the program.
[[noreturn]] void ExitProgram();

// "WHITE WINS GAME NUMBER 3 IN 17 ROUNDS (TIME: 412 SEC)" for the game just ended.
std::string ResultText();
// The column that centres a text of `length` characters on the 80-column screen.
int CentringColumn(int length);

}  // namespace velmoran

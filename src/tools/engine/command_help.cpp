/*
 * Builds the usage texts from one constant table, kCommands. OverviewHelp lists the synopses in
 * table order, while CommandHelp finds one entry by name and joins its synopsis to its
 * description. Both can append the shared kPosition paragraph, CommandHelp only for commands that
 * take a position. Both return strings and leave printing and the exit status to the caller.
 */
#include "tools/engine/command_help.h"

#include <array>

namespace velmoran {
namespace {

// The strings carry their own indentation. A text ends with a line end but a synopsis does not,
// since the functions below add it. The views point at string literals, which last for the whole
// run.
struct HelpEntry {
  std::string_view name;
  std::string_view synopsis;
  std::string_view text;
};

constexpr std::string_view kPosition =
    "  A position is a saved game (the layout of VELMORAN.TMP) or a game record written by\n"
    "  match; --initial is the initial position, WHITE to move. --king-assists on|off\n"
    "  replaces the position's rule option.\n";

// The size is written out, so a new entry needs a larger number: too many initialisers do not
// compile, while too few leave an entry with empty fields, which would show as a blank line in the
// overview and match an empty command name.
constexpr std::array<HelpEntry, 9> kCommands = {{
    {"moves", "moves FILE|--initial [--json] [--coords board|algebraic] [--king-assists on|off]",
     "  Both sides' move counts and scores, the side to move, then every legal move of the\n"
     "  side to move, sorted. Moves are in board coordinates unless --coords algebraic.\n"},
    {"search",
     "search FILE|--initial --level N [--seed S] [--json] [--coords board|algebraic]\n"
     "      [--king-assists on|off]",
     "  The computer's search at level N (1..9) on the position: its value, its move, the\n"
     "  number of leaf evaluations and the time. The same seed gives the same move.\n"},
    {"bench", "bench [--level N] [--twin-to N] [--json]",
     "  Searches a fixed set of positions at levels 1 to 4 (or N alone), with the literal\n"
     "  search beside it for levels 1 to 3 (or up to the level of --twin-to, 0 for none),\n"
     "  and prints evaluations per second; exit status 1 when the two searches disagree.\n"
     "  The evaluations are counted in full (the game's count on the screen starts again\n"
     "  from 0 past 4294967295).\n"},
    {"show", "show FILE|--initial [--coords board|algebraic] [--king-assists on|off]",
     "  The position as a diagram: W a WHITE man, K the king, B a BLACK man, X a blocked\n"
     "  square, + the empty throne, k a king of BLACK (no game makes one; only a saved game\n"
     "  edited by hand holds it). In algebraic coordinates (the default) columns a-i run\n"
     "  from the left and rows 1-9 from WHITE's home edge at the bottom.\n"},
    {"perft",
     "perft FILE|--initial --depth N [--divide] [--json] [--coords board|algebraic]\n"
     "      [--king-assists on|off]",
     "  Counts the sequences of exactly N moves (1..10) the rules allow; a position whose\n"
     "  game is over (the king on an edge, or no king) has no moves. --divide gives the count\n"
     "  under each first move. From depth 6, which takes minutes, each first move's end and\n"
     "  the time to go are told on standard error.\n"},
    {"protocol", "protocol [--coords board|algebraic]",
     "  A line protocol on standard input and output for other programs: one command a\n"
     "  line, each answered \"= ...\" or \"? ...\" and a blank line. The command list_commands\n"
     "  lists the commands; doc/protocol.md describes them.\n"},
    {"match",
     "match --levels A,B --games N [--seed S] [--threads T] [--max-rounds R] [--records DIR]\n"
     "      [--king-assists on|off] [--progress]",
     "  Plays N games between levels A and B, A playing WHITE in the odd-numbered games and\n"
     "  BLACK in the others, spread over T workers (default: the machine's cores; the\n"
     "  results do not depend on T). A repeated position is a draw, as in a game of two\n"
     "  computers, and a game still going after R rounds (default 200) is a draw. Prints\n"
     "  every game's result and a table of wins, draws, losses, average rounds and seconds\n"
     "  per move. --records writes each game to DIR/game-NNNN.rec. When a worker fails, the\n"
     "  finished games are printed and one error line names the game that failed and why.\n"},
    {"replay", "replay RECORD [--coords board|algebraic]",
     "  Steps through a game record: its header, then every move with the position after\n"
     "  it, and the result the rules give.\n"},
    {"help", "help [COMMAND]", "  This overview, or the help of one command.\n"},
}};

}  // namespace

std::string OverviewHelp() {
  std::string text =
      "usage: velmoran-engine COMMAND [ARGUMENTS]\n"
      "       velmoran-engine --help | --version | help COMMAND\n"
      "\n"
      "The rules and the computer player of Velmoran without the screen.\n"
      "\n"
      "commands:\n";
  // The overview indents by two spaces; a synopsis that goes on to a second line brings its own
  // six, so the continuation stays deeper than the command. The std::string copy is there because
  // + does not join a string literal and a string_view.
  for (const HelpEntry& e : kCommands) text += "  " + std::string(e.synopsis) + "\n";
  text += "\n" + std::string(kPosition);
  text +=
      "\n"
      "  Board coordinates are the game's (row,column), \"3,5->3,8\"; algebraic ones name the\n"
      "  column by a letter and the row from WHITE's home edge, \"e3-h3\".\n"
      "  Errors are one line on standard error and exit status 2.\n";
  return text;
}

// Compares the whole name, case included, so "Moves" or "mov" finds nothing and the caller gets
// nullopt to report. For "help" the result is the usage line, a blank line and the entry's text.
std::optional<std::string> CommandHelp(std::string_view command) {
  for (const HelpEntry& e : kCommands) {
    if (e.name != command) continue;
    std::string text =
        "usage: velmoran-engine " + std::string(e.synopsis) + "\n\n" + std::string(e.text);
    // These four have FILE|--initial in their synopsis. The list is separate from the table, so a
    // new command that takes a position must be added here too, or its help lacks the paragraph.
    if (command == "moves" || command == "search" || command == "show" || command == "perft")
      text += "\n" + std::string(kPosition);
    return text;
  }
  return std::nullopt;
}

}  // namespace velmoran

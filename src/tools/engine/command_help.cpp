#include "tools/engine/command_help.h"

#include <array>

namespace velmoran {
namespace {

struct HelpEntry {
  std::string_view name;
  std::string_view synopsis;
  std::string_view text;
};

constexpr std::string_view kPosition =
    "  A position is a saved game (the layout of VELMORAN.TMP), a game record written by\n"
    "  match, protocol's save_record or the game itself (VELMORAN.REC holds every game\n"
    "  played in its directory: --game N chooses one, counted from 1, and --move M the\n"
    "  position after its first M moves, all of them by default), or --initial, the\n"
    "  initial position, WHITE to move. --king-assists on|off replaces the position's rule\n"
    "  option. Moves are written in algebraic coordinates (e3-h3: columns a-i from the\n"
    "  left, rows 1-9 from WHITE's home edge, whatever the home row), or with --coords\n"
    "  screen as the game's screen shows them (3,5->3,8: rows counted from the top, so\n"
    "  they depend on the home row). Diagrams and screen rows follow the home row the game\n"
    "  was played with when the record (its WhiteHomeRow tag) or the VELMORAN.MOV beside a\n"
    "  saved game tells it, else --home-row top|bottom, else WHITE's home row at the bottom;\n"
    "  a diagram says which.\n";

constexpr std::array<HelpEntry, 9> kCommands = {{
    {"moves",
     "moves FILE|--initial [--json] [--coords screen|algebraic] [--king-assists on|off]\n"
     "      [--game N] [--move M] [--home-row top|bottom]",
     "  Both sides' move counts and scores, the side to move, then every legal move of the\n"
     "  side to move, sorted.\n"},
    {"search",
     "search FILE|--initial --level N [--seed S] [--json] [--coords screen|algebraic]\n"
     "      [--king-assists on|off] [--game N] [--move M] [--home-row top|bottom]",
     "  The computer's search at level N (1..9) on the position: its value, its move, the\n"
     "  number of leaf evaluations and the time. The same seed gives the same move.\n"},
    {"bench", "bench [--level N] [--twin-to N] [--json]",
     "  Searches a fixed set of positions at levels 1 to 4 (or N alone), with the literal\n"
     "  search beside it for levels 1 to 3 (or up to the level of --twin-to, 0 for none),\n"
     "  and prints evaluations per second; exit status 1 when the two searches disagree.\n"
     "  The evaluations are counted in full (the game's count on the screen starts again\n"
     "  from 0 past 4294967295).\n"},
    {"show",
     "show FILE|--initial [--coords screen|algebraic] [--king-assists on|off]\n"
     "      [--game N] [--move M] [--home-row top|bottom]",
     "  The position as a diagram, drawn as the game's screen shows it: W a WHITE man, K\n"
     "  the king, B a BLACK man, X a blocked square, + the empty throne, k a king of BLACK\n"
     "  (no game makes one; only a saved game edited by hand holds it). Rows are numbered\n"
     "  from WHITE's home edge (algebraic, the default) or from the top (screen); a line\n"
     "  below says which way up it is drawn and why.\n"},
    {"perft",
     "perft FILE|--initial --depth N [--divide] [--json] [--coords screen|algebraic]\n"
     "      [--king-assists on|off] [--game N] [--move M] [--home-row top|bottom]",
     "  Counts the sequences of exactly N moves (1..10) the rules allow; a position whose\n"
     "  game is over (the king on an edge, or no king) has no moves. --divide gives the count\n"
     "  under each first move. From depth 6, which takes minutes, each first move's end and\n"
     "  the time to go are told on standard error.\n"},
    {"protocol", "protocol [--coords screen|algebraic]",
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
    {"replay", "replay RECORD [--game N] [--coords screen|algebraic] [--home-row top|bottom]",
     "  Steps through a game record (game N of a file of several, such as VELMORAN.REC):\n"
     "  its header, then every move with the position after it, and the result the rules\n"
     "  give. A saved game is not a record: show, moves and search take it.\n"},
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
  for (const HelpEntry& e : kCommands) text += "  " + std::string(e.synopsis) + "\n";
  text += "\n" + std::string(kPosition);
  text +=
      "\n"
      "  Errors are one line on standard error and exit status 2.\n";
  return text;
}

std::optional<std::string> CommandHelp(std::string_view command) {
  for (const HelpEntry& e : kCommands) {
    if (e.name != command) continue;
    std::string text =
        "usage: velmoran-engine " + std::string(e.synopsis) + "\n\n" + std::string(e.text);
    if (command == "moves" || command == "search" || command == "show" || command == "perft")
      text += "\n" + std::string(kPosition);
    return text;
  }
  return std::nullopt;
}

}  // namespace velmoran

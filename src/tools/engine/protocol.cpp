/*
 * Answers text commands that drive one game, read a line at a time from a stream. RunProtocol
 * splits each line into an optional number and words, Session finds the command in its table and
 * runs the handler, and Answer writes the Reply back and flushes it. The position lives in the
 * process-wide Game record, while Session adds the settings and the MoveTrail that undo needs.
 * Moves must therefore reach Game through the trail, and whatever replaces the game must replace
 * or clear the trail too.
 */
#include "tools/engine/protocol.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "rules/recorded_moves.h"
#include "shell/game_record_tags.h"
#include "shell/saved_game.h"
#include "tools/engine/board_diagram.h"
#include "tools/engine/command_line.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"
#include "tools/engine/move_trail.h"
#include "tools/engine/record_choice.h"
#include "tools/engine/search_adapter.h"
#include "tools/engine/tool_commands.h"
#include "tools/engine/tool_files.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {
namespace {

// The outcome of one command. A default Reply is a success without text, which Answer prints as a
// bare "=".
struct Reply {
  bool ok = true;
  std::string text;
};
Reply Ok(std::string text = "") {
  return {true, std::move(text)};
}
Reply Error(std::string text) {
  return {false, std::move(text)};
}

// A command line is a few words; a file name at most PATH_MAX.
constexpr size_t kMaxLineBytes = 8192;

// Holds what lasts between commands. Since the handlers work on the global Game, two Sessions in
// one process would play on the same board.
class Session {
 public:
  // The seed starts out random, so generated moves can be reproduced only after a seed command.
  explicit Session(Coords coords) : coords_(coords), seed_(std::random_device{}()) {
    ResetGameState();
    StartNewGame(false);
    ResetViewOrientation();
  }

  bool Done() const { return done_; }

  Reply Run(const std::string& name, const std::vector<std::string>& args) {
    for (const Command& c : Commands())
      if (c.name == name) {
        // The count is checked here, before the handler runs, so handlers with a fixed count may
        // read a[0] unchecked. A command listed with -1 has to check its own arguments, as Load
        // does.
        if (c.args >= 0 && static_cast<int>(args.size()) != c.args)
          return Error(c.args == 0 ? name + " takes no arguments"
                                   : "usage: " + name + " " + c.usage);
        return (this->*c.run)(args);
      }
    return Error("unknown command");
  }

 private:
  using Handler = Reply (Session::*)(const std::vector<std::string>&);
  struct Command {
    std::string name;
    int args;  // -1: any number
    std::string usage;
    Handler run;
  };

  static const std::vector<Command>& Commands() {
    // Built on the first call and then shared. Dispatch, known_command and list_commands all read
    // this table, so a new command needs only a row and a handler; the row order is the order
    // list_commands prints.
    static const std::vector<Command> table = {
        {"protocol_version", 0, "", &Session::ProtocolVersion},
        {"name", 0, "", &Session::Name},
        {"version", 0, "", &Session::Version},
        {"known_command", 1, "COMMAND", &Session::KnownCommand},
        {"list_commands", 0, "", &Session::ListCommands},
        {"quit", 0, "", &Session::Quit},
        {"new_game", 0, "", &Session::NewGame},
        {"load", -1, "FILE [GAME [MOVE]]", &Session::Load},
        {"save", 1, "FILE", &Session::Save},
        {"save_record", 1, "FILE", &Session::SaveRecord},
        {"king_assists", 1, "on|off", &Session::KingAssists},
        {"level", 1, "N", &Session::Level},
        {"seed", 1, "S", &Session::Seed},
        {"coords", 1, "screen|algebraic", &Session::SetCoords},
        {"home_row", 1, "top|bottom", &Session::HomeRow},
        {"play", 1, "MOVE", &Session::Play},
        {"generate_move", 0, "", &Session::GenerateMove},
        {"undo", 0, "", &Session::Undo},
        {"legal_moves", 0, "", &Session::ListLegalMoves},
        {"show_board", 0, "", &Session::ShowBoard},
        {"status", 0, "", &Session::Status},
    };
    return table;
  }

  Reply ProtocolVersion(const std::vector<std::string>&) { return Ok("2"); }
  Reply Name(const std::vector<std::string>&) { return Ok("velmoran-engine"); }
  Reply Version(const std::vector<std::string>&) { return Ok(VELMORAN_VERSION); }
  Reply KnownCommand(const std::vector<std::string>& a) {
    for (const Command& c : Commands())
      if (c.name == a[0]) return Ok("true");
    return Ok("false");
  }
  Reply ListCommands(const std::vector<std::string>&) {
    std::string text;
    for (const Command& c : Commands()) text += (text.empty() ? "" : "\n") + c.name;
    return Ok(text);
  }
  Reply Quit(const std::vector<std::string>&) {
    // Only sets a flag: RunProtocol still sends the answer to quit and then leaves its loop.
    done_ = true;
    return Ok();
  }
  Reply NewGame(const std::vector<std::string>&) {
    // The king assists setting carries over into the new game. The trail is cleared because its
    // checkpoints belong to the old game, and an undo would bring that back.
    StartNewGame(Game.KingAssists);
    trail_.Clear();
    return Ok();
  }

  Reply Load(const std::vector<std::string>& a) {
    if (a.empty() || a.size() > 3) return Error("usage: load FILE [GAME [MOVE]]");
    RecordChoice choice;
    if (a.size() >= 2) {
      const auto game = WholeNumber(a[1], 1, 1'000'000);
      if (!game) return Error("the game is a whole number from 1 up");
      choice.game = static_cast<int>(*game);
    }
    if (a.size() == 3) {
      const auto move = WholeNumber(a[2], 0, 1'000'000);
      if (!move) return Error("the move is a whole number from 0 up");
      choice.move = static_cast<int>(*move);
    }
    std::string error;
    const std::optional<std::string> text = ReadToolFile(a[0], error);
    if (!text) return Error(a[0] + ": " + error);
    // Loading changes Game in place, so a copy is kept to put back on failure. The moves go into a
    // local trail for the same reason: until the load succeeds, trail_ still matches the kept
    // game.
    const GameState kept = Game;
    MoveTrail trail;
    // A position file leaves the new trail empty, so undo cannot go back past the loaded position.
    const bool loaded = LooksLikeGameRecord(*text) ? LoadGame(*text, choice, trail, error)
                                                   : LoadPositionFile(a[0], error, choice);
    if (!loaded) {
      Game = kept;
      return Error(a[0] + ": " + error);
    }
    trail_ = std::move(trail);
    return Ok();
  }
  // A game record is replayed move by move, so that undo can step back through it.
  static bool LoadGame(const std::string& text, const RecordChoice& choice, MoveTrail& trail,
                       std::string& error) {
    GameRecord record;
    if (!ChooseRecordedGame(text, choice, record, error)) return false;
    // Its start (the initial position, or its set-up), then its moves one by one.
    if (!PlayRecordTo(record, {choice.game, 0}, nullptr, error)) return false;
    OrientAsRecorded(record);
    // A negative move means the whole game. The range is checked here because PlayRecordTo was
    // asked for move 0 and never saw the number the user gave.
    const size_t count = choice.move < 0 ? record.moves.size() : static_cast<size_t>(choice.move);
    if (count > record.moves.size()) {
      error = "the game has " + std::to_string(record.moves.size()) + " moves, not " +
              std::to_string(count);
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      const MoveRecord& m = record.moves[i];
      // Tested before each move, since MoveTrail::Play expects a legal one and does not check.
      if (CurrentOutcome().Over() || !IsLegalGameMove(m)) {
        error = "move " + MoveNotation(m, Coords::Algebraic) + " is not legal there";
        return false;
      }
      trail.Play(m);
    }
    return true;
  }

  Reply Save(const std::vector<std::string>& a) {
    CurrentOutcome();  // the side scores of the position, as the game keeps them
    std::string error;
    if (!WriteToolFile(a[0], WriteSavedGameText(), error)) return Error(a[0] + ": " + error);
    return Ok();
  }
  // The game so far as a record: from the initial position, or from the position that
  // was loaded (its SetUp tag), with the home row when one was told and its result once
  // it is over.
  Reply SaveRecord(const std::vector<std::string>& a) {
    GameRecord record;
    record.SetTag("Event", "velmoran-engine protocol");
    record.SetTag("KingAssists", Game.KingAssists ? "on" : "off");
    // Without a told home row the tag is left out, so the record does not state an orientation
    // nobody gave.
    if (const auto bottom = ToldHomeRow())
      record.SetTag("WhiteHomeRow", *bottom ? "bottom" : "top");
    PutMoveLogInRecord(Game.Moves, Game.Rows, Game.Cols, record);
    const GameOutcome outcome = CurrentOutcome();
    if (outcome.Over()) {
      record.SetTag("Result", outcome.winner == WHITE   ? "WHITE"
                              : outcome.winner == BLACK ? "BLACK"
                                                        : "DRAW");
      record.SetTag("Termination", EndingName(outcome.ending));
    }
    std::string error;
    if (!WriteToolFile(a[0], WriteGameRecord(record), error)) return Error(a[0] + ": " + error);
    return Ok();
  }
  Reply KingAssists(const std::vector<std::string>& a) {
    if (a[0] != "on" && a[0] != "off") return Error("king_assists takes on or off");
    Game.KingAssists = a[0] == "on";
    return Ok();
  }
  Reply Level(const std::vector<std::string>& a) {
    const auto n = WholeNumber(a[0], 1, 9);
    if (!n) return Error("the level is a whole number from 1 to 9");
    level_ = static_cast<int>(*n);
    return Ok();
  }
  Reply Seed(const std::vector<std::string>& a) {
    // The limit is eighteen nines, which fits a signed 64-bit integer, so the cast below cannot
    // change the value.
    const auto n = WholeNumber(a[0], 0, 999999999999999999);
    if (!n) return Error("the seed is a whole number from 0 up");
    seed_ = static_cast<uint64_t>(*n);
    return Ok();
  }
  Reply SetCoords(const std::vector<std::string>& a) {
    const auto c = ParseCoords(a[0]);
    if (!c) return Error("coords takes screen or algebraic");
    coords_ = *c;
    return Ok();
  }
  // Which way up show_board draws and screen coordinates count the rows.
  Reply HomeRow(const std::vector<std::string>& a) {
    if (a[0] != "top" && a[0] != "bottom") return Error("home_row takes top or bottom");
    SetViewOrientation(a[0] == "bottom", HomeRowFrom::Option);
    return Ok();
  }
  Reply Play(const std::vector<std::string>& a) {
    // The text is read in the current coordinates and view, so after coords or home_row the same
    // words can name other squares.
    const auto move = ParseMoveNotation(a[0], coords_, ViewScreenRows());
    if (!move)
      return Error("not a move: \"" + a[0] + "\" (" +
                   (coords_ == Coords::Algebraic ? "such as e3-h3" : "such as 3,5->3,8") + ")");
    const GameOutcome outcome = CurrentOutcome();
    // Checked apart from legality so that the user learns the game has ended, rather than just
    // that the move is illegal.
    if (outcome.Over()) return Error("illegal move: the game is over");
    if (!IsLegalGameMove(*move)) return Error("illegal move");
    trail_.Play(*move);
    return Ok();
  }
  Reply GenerateMove(const std::vector<std::string>&) {
    const GameOutcome outcome = CurrentOutcome();
    if (outcome.Over()) return Error("the game is over: " + OutcomeText(outcome));
    // The search seed is derived from the session seed and the move number, not drawn from a
    // running generator. Asking again at the same move number with the same seed gives the search
    // the same number, however many moves were generated in between.
    const SearchedMove s =
        SearchGameMove(level_, DerivedSeed(seed_, static_cast<uint64_t>(Game.MoveNumber)));
    trail_.Play(s.move);
    return Ok(MoveNotation(s.move, coords_, ViewScreenRows()));
  }
  Reply Undo(const std::vector<std::string>&) {
    if (!trail_.TakeBack()) return Error("nothing to undo");
    return Ok();
  }
  Reply ListLegalMoves(const std::vector<std::string>&) {
    // A finished game has no moves to list, which is a success with empty text, not an error.
    if (CurrentOutcome().Over()) return Ok();
    std::string text;
    for (const MoveRecord& m : LegalMoves())
      text += (text.empty() ? "" : " ") + MoveNotation(m, coords_, ViewScreenRows());
    return Ok(text);
  }
  Reply ShowBoard(const std::vector<std::string>&) {
    std::string diagram = BoardDiagram(coords_);
    // Answer ends the text with its own line end and a blank line, so the diagram's last character
    // is dropped. The line break put in front makes the board start below the "=".
    diagram.pop_back();
    return Ok("\n" + diagram);
  }
  Reply Status(const std::vector<std::string>&) { return Ok(OutcomeText(CurrentOutcome())); }

  Coords coords_;
  uint64_t seed_;
  int level_ = 2;
  bool done_ = false;
  MoveTrail trail_;
};

// Control characters other than tabs are dropped, tabs become blanks, '#' starts a
// comment.
std::string CleanLine(const std::string& raw) {
  // Dropping control characters also removes the carriage return of a CRLF line. The unsigned cast
  // matters where char is signed: without it, bytes from 128 up would count as below 32, and UTF-8
  // file names would lose letters.
  std::string line;
  for (char ch : raw) {
    if (ch == '#') break;
    if (ch == '\t') ch = ' ';
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) continue;
    line += ch;
  }
  return line;
}

// End means that nothing more was read; a last line without a line end still comes back as Line,
// and the call after it gives End.
enum class LineRead { Line, TooLong, End };

// One line of input without its line end, at most kMaxLineBytes of it: past that the
// line is TooLong (what was read so far in `line`) and the rest is left for SkipLine.
LineRead ReadLine(std::streambuf& in, std::string& line) {
  line.clear();
  for (int ch; (ch = in.sbumpc()) != std::char_traits<char>::eof();) {
    if (ch == '\n') return LineRead::Line;
    // Tested after the line end, so a line of exactly 8192 bytes passes. The next byte makes it
    // TooLong; that byte is consumed but not stored, and as it is no line end, SkipLine still
    // stops at the right place.
    if (line.size() == kMaxLineBytes) return LineRead::TooLong;
    line += static_cast<char>(ch);
  }
  return line.empty() ? LineRead::End : LineRead::Line;
}

void SkipLine(std::streambuf& in) {
  for (int ch; (ch = in.sbumpc()) != std::char_traits<char>::eof();)
    if (ch == '\n') return;
}

// The command's number, when the line starts with one, and the words after it.
std::string TakeId(std::vector<std::string>& tokens) {
  // "7 play e3-h3" gives the id "7" and leaves "play" and "e3-h3". The id is returned as typed,
  // not as a parsed number, so the answer repeats it exactly.
  if (tokens.empty() || !WholeNumber(tokens.front(), 0, 999999999999999999)) return "";
  std::string id = tokens.front();
  tokens.erase(tokens.begin());
  return id;
}

// Splits at blanks with no quoting, so one argument cannot contain a blank.
std::vector<std::string> Words(const std::string& raw) {
  std::istringstream words(CleanLine(raw));
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// With id "7" and text "e3-h3" this writes "=7 e3-h3" and an empty line. The flush is needed
// because a program at the other end of a pipe waits for the answer before it sends more.
void Answer(std::ostream& out, const std::string& id, const Reply& reply) {
  out << (reply.ok ? "=" : "?") << id;
  if (!reply.text.empty()) out << (reply.text.front() == '\n' ? "" : " ") << reply.text;
  out << "\n\n" << std::flush;
}

}  // namespace

int RunProtocol(std::istream& in, std::ostream& out, Coords coords) {
  InstallQuietMachine();
  Session session(coords);
  std::streambuf& input = *in.rdbuf();
  std::string raw;
  // Done is tested before reading; the other way round, quit would wait for one more line of
  // input.
  for (LineRead read; !session.Done() && (read = ReadLine(input, raw)) != LineRead::End;) {
    std::vector<std::string> tokens = Words(raw);
    // Taken before the length check, so that even the error for an overlong line carries its
    // number.
    const std::string id = TakeId(tokens);
    if (read == LineRead::TooLong) {
      // Answered at once, so that a stream without line ends is answered too.
      Answer(out, id, Error("line longer than " + std::to_string(kMaxLineBytes) + " bytes"));
      SkipLine(input);
      continue;
    }
    // A blank or comment line gets no answer at all, but a number alone does: "7" is answered with
    // "?7 no command".
    if (tokens.empty() && id.empty()) continue;
    Reply reply;
    // An exception in a handler becomes an error answer, so the client still gets one reply to its
    // command and the session goes on.
    try {
      reply = tokens.empty() ? Error("no command")
                             : session.Run(tokens.front(), {tokens.begin() + 1, tokens.end()});
    } catch (const std::exception& e) {
      reply = Error(std::string("internal error: ") + e.what());
    }
    Answer(out, id, reply);
  }
  return 0;
}

int RunProtocolCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(args, {}, {"--coords"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  // Looked at only when nothing else went wrong, so the first error found is the one reported.
  if (parsed.error.empty() && !parsed.positional.empty())
    parsed.error = "unexpected argument \"" + parsed.positional.front() + "\"";
  if (!parsed.error.empty()) return Fail("protocol: " + parsed.error);
  return RunProtocol(std::cin, std::cout, coords);
}

}  // namespace velmoran

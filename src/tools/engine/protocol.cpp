#include "tools/engine/protocol.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "shell/saved_game.h"
#include "tools/engine/board_diagram.h"
#include "tools/engine/command_line.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"
#include "tools/engine/search_adapter.h"
#include "tools/engine/tool_commands.h"

namespace velmoran {
namespace {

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

// Saved games are about a kilobyte, records of long games a few tens of kilobytes.
constexpr size_t kMaxFileBytes = 1024 * 1024;

class Session {
 public:
  explicit Session(Coords coords) : coords_(coords), seed_(std::random_device{}()) {
    ResetGameState();
    StartNewGame(false);
  }

  bool Done() const { return done_; }

  Reply Run(const std::string& name, const std::vector<std::string>& args) {
    for (const Command& c : Commands())
      if (c.name == name) {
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
    static const std::vector<Command> table = {
        {"protocol_version", 0, "", &Session::ProtocolVersion},
        {"name", 0, "", &Session::Name},
        {"version", 0, "", &Session::Version},
        {"known_command", 1, "COMMAND", &Session::KnownCommand},
        {"list_commands", 0, "", &Session::ListCommands},
        {"quit", 0, "", &Session::Quit},
        {"new_game", 0, "", &Session::NewGame},
        {"load", 1, "FILE", &Session::Load},
        {"save", 1, "FILE", &Session::Save},
        {"king_assists", 1, "on|off", &Session::KingAssists},
        {"level", 1, "N", &Session::Level},
        {"seed", 1, "S", &Session::Seed},
        {"coords", 1, "board|algebraic", &Session::SetCoords},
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
    done_ = true;
    return Ok();
  }
  Reply NewGame(const std::vector<std::string>&) {
    StartNewGame(Game.KingAssists != 0);
    undo_.clear();
    return Ok();
  }

  Reply Load(const std::vector<std::string>& a) {
    const GameState kept = Game;
    std::string error;
    std::vector<GameSnapshot> steps;
    if (!LoadGame(a[0], steps, error)) {
      Game = kept;
      return Error(a[0] + ": " + error);
    }
    undo_ = std::move(steps);
    return Ok();
  }
  // A game record is replayed move by move, so that undo can step back through it.
  static bool LoadGame(const std::string& path, std::vector<GameSnapshot>& steps,
                       std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = std::filesystem::exists(path, ec) ? "not a file" : "cannot be opened for reading";
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (LooksLikeGameRecord(text)) {
      const GameRecordRead read = ReadGameRecord(text);
      if (!read.ok) {
        error = read.error;
        return false;
      }
      StartNewGame(read.record.KingAssists());
      for (const MoveRecord& m : read.record.moves) {
        if (CurrentOutcome().Over() || !IsLegalGameMove(m)) {
          error = "move " + MoveNotation(m, Coords::Algebraic) + " is not legal there";
          return false;
        }
        steps.push_back(TakeSnapshot());
        PlayGameMove(m);
      }
      return true;
    }
    return LoadPositionFile(path, error);
  }

  Reply Save(const std::vector<std::string>& a) {
    CurrentOutcome();  // the side scores of the position, as the game keeps them
    std::ofstream out(a[0], std::ios::binary | std::ios::trunc);
    out << WriteSavedGameText();
    out.close();
    if (!out) return Error(a[0] + ": cannot be written");
    return Ok();
  }
  Reply KingAssists(const std::vector<std::string>& a) {
    if (a[0] != "on" && a[0] != "off") return Error("king_assists takes on or off");
    Game.KingAssists = AsFlag(a[0] == "on");
    return Ok();
  }
  Reply Level(const std::vector<std::string>& a) {
    const auto n = WholeNumber(a[0], 1, 9);
    if (!n) return Error("the level is a whole number from 1 to 9");
    level_ = static_cast<int>(*n);
    return Ok();
  }
  Reply Seed(const std::vector<std::string>& a) {
    const auto n = WholeNumber(a[0], 0, 999999999999999999);
    if (!n) return Error("the seed is a whole number from 0 up");
    seed_ = static_cast<uint64_t>(*n);
    return Ok();
  }
  Reply SetCoords(const std::vector<std::string>& a) {
    const auto c = ParseCoords(a[0]);
    if (!c) return Error("coords takes board or algebraic");
    coords_ = *c;
    return Ok();
  }
  Reply Play(const std::vector<std::string>& a) {
    const auto move = ParseMoveNotation(a[0], coords_);
    if (!move)
      return Error("not a move: \"" + a[0] + "\" (" +
                   (coords_ == Coords::Algebraic ? "such as e3-h3" : "such as 3,5->3,8") + ")");
    const GameOutcome outcome = CurrentOutcome();
    if (outcome.Over()) return Error("illegal move: the game is over");
    if (!IsLegalGameMove(*move)) return Error("illegal move");
    undo_.push_back(TakeSnapshot());
    PlayGameMove(*move);
    return Ok();
  }
  Reply GenerateMove(const std::vector<std::string>&) {
    const GameOutcome outcome = CurrentOutcome();
    if (outcome.Over()) return Error("the game is over: " + OutcomeText(outcome));
    const SearchedMove s =
        SearchGameMove(level_, DerivedSeed(seed_, static_cast<uint64_t>(Game.MoveNumber)));
    undo_.push_back(TakeSnapshot());
    PlayGameMove(s.move);
    return Ok(MoveNotation(s.move, coords_));
  }
  Reply Undo(const std::vector<std::string>&) {
    if (undo_.empty()) return Error("nothing to undo");
    RestoreSnapshot(undo_.back());
    undo_.pop_back();
    return Ok();
  }
  Reply ListLegalMoves(const std::vector<std::string>&) {
    if (CurrentOutcome().Over()) return Ok();
    std::string text;
    for (const MoveRecord& m : LegalMoves())
      text += (text.empty() ? "" : " ") + MoveNotation(m, coords_);
    return Ok(text);
  }
  Reply ShowBoard(const std::vector<std::string>&) {
    std::string diagram = BoardDiagram(coords_);
    diagram.pop_back();
    return Ok("\n" + diagram);
  }
  Reply Status(const std::vector<std::string>&) { return Ok(OutcomeText(CurrentOutcome())); }

  Coords coords_;
  uint64_t seed_;
  int level_ = 2;
  bool done_ = false;
  std::vector<GameSnapshot> undo_;
};

// Control characters other than tabs are dropped, tabs become blanks, '#' starts a
// comment.
std::string CleanLine(const std::string& raw) {
  std::string line;
  for (char ch : raw) {
    if (ch == '#') break;
    if (ch == '\t') ch = ' ';
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) continue;
    line += ch;
  }
  return line;
}

}  // namespace

int RunProtocol(std::istream& in, std::ostream& out, Coords coords) {
  InstallQuietMachine();
  Session session(coords);
  for (std::string raw; !session.Done() && std::getline(in, raw);) {
    std::istringstream words(CleanLine(raw));
    std::vector<std::string> tokens{std::istream_iterator<std::string>(words),
                                    std::istream_iterator<std::string>()};
    if (tokens.empty()) continue;
    std::string id;
    if (WholeNumber(tokens.front(), 0, 999999999999999999)) {
      id = tokens.front();
      tokens.erase(tokens.begin());
    }
    Reply reply;
    try {
      reply = tokens.empty() ? Error("no command")
                             : session.Run(tokens.front(), {tokens.begin() + 1, tokens.end()});
    } catch (const std::exception& e) {
      reply = Error(std::string("internal error: ") + e.what());
    }
    out << (reply.ok ? "=" : "?") << id;
    if (!reply.text.empty()) out << (reply.text.front() == '\n' ? "" : " ") << reply.text;
    out << "\n\n" << std::flush;
  }
  return 0;
}

int RunProtocolCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(args, {}, {"--coords"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  if (parsed.error.empty() && !parsed.positional.empty())
    parsed.error = "unexpected argument \"" + parsed.positional.front() + "\"";
  if (!parsed.error.empty()) return Fail("protocol: " + parsed.error);
  return RunProtocol(std::cin, std::cout, coords);
}

}  // namespace velmoran

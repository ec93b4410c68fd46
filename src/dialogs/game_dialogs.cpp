#include "dialogs/game_dialogs.h"

#include <initializer_list>
#include <string_view>

#include "core/game_state.h"
#include "dialogs/prompts.h"
#include "display/board_display.h"
#include "display/kept_cells.h"
#include "display/side_messages.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "rules/game_outcome.h"

namespace velmoran {
namespace {

// A computer accepts a draw unless it stands at least this far ahead.
constexpr int REFUSE_MARGIN = 150;
constexpr int COUNTDOWN_ROUNDS = 10;

struct ToneStep {
  double hz;
  double ticks;  // clock ticks of 1/18.2 s; hz 0 is silence
};

// Writes the question on the mover's line, sounds its tones, waits for them, reads Y or N.
std::string Ask(std::string_view question, std::initializer_list<ToneStep> tones) {
  ShowSideMessage(Game.SideToMove, question, MessageStyle::Bright);
  if (Game.SoundOn) {
    for (const ToneStep& t : tones) sys::Tone(t.hz, t.ticks);
  }
  sys::WaitMusicEnd();
  std::string answer;
  AskYesNo(answer);
  return answer;
}

void StartCountdown(const Position& board, int decliner) {
  GameState& g = Game;
  g.DrawCountdown = true;
  g.DrawCountdownSide = static_cast<int16_t>(decliner);
  g.DrawDeadline = static_cast<int16_t>(g.RoundNumber + COUNTDOWN_ROUNDS);
  g.DrawPieceCounts[WHITE] = board[0][WHITE_COUNT];
  g.DrawPieceCounts[BLACK] = board[0][BLACK_COUNT];
  ShowSidePanel();
}

bool ComputerAcceptsDraw(int replier) {
  const GameState& g = Game;
  // Scores run to +-32767: their difference needs more than 16 bits.
  const int lead = int{g.SideScore.slots[replier]} - int{g.SideScore.slots[g.SideToMove]};
  // It also takes the draw when the position has come round again.
  return lead < REFUSE_MARGIN ||
         DecideOutcome({.history = &g.History, .rows = g.Rows, .cols = g.Cols}).Over();
}

}  // namespace

void AskOfferDraw() {
  const std::string answer = Ask("OFFER A DRAW (Y/N)? ", {{1900, 1}, {0, 0.1}});
  Game.DrawOffered = answer == "Y";
}

void AnswerDrawOffer(const Position& board) {
  GameState& g = Game;
  const int offerer = g.SideToMove;
  const int replier = Opponent(offerer);
  ShowSideMessage(offerer, "ACCEPT A DRAW (Y/N)? ", MessageStyle::Bright);
  bool accepted = false;
  if (g.PlayerType.slots[replier] == CMP) {
    accepted = ComputerAcceptsDraw(replier);
    if (accepted) {
      g.GameOver = true;
      g.Winner = 0;
      g.EndedBy = GameEnding::DrawAgreed;
    }
    Pause(g.MinThinkTime);
    // The answer stands alone: the count of the replier's last search goes with it.
    ClearSearchCount(replier);
    ShowSideMessage(replier, accepted ? "I ACCEPT" : "I REFUSE", MessageStyle::Bright);
    Pause(g.MinThinkTime);
    ClearSideMessage(replier);
  } else {
    // The players share the keyboard: the reply is typed on the offering side's line.
    std::string answer;
    AskYesNo(answer);
    // Unanswered because the program is ending: the offer is neither taken nor declined.
    if (answer.empty()) return;
    accepted = answer == "Y";
    if (accepted) {
      g.GameOver = true;
      g.Winner = 0;
      g.EndedBy = GameEnding::DrawAgreed;
    }
    Pause(g.MinThinkTime);
    ClearSideMessage(offerer);
  }
  if (!accepted) StartCountdown(board, replier);
}

void AskResignOrAbort(GiveUp kind) {
  GameState& g = Game;
  const std::string question =
      std::string(kind == GiveUp::Resign ? "RESIGN" : "ABORT GAME") + " (Y/N)? ";
  if (Ask(question, {{900, 1}, {0, 0.5}, {900, 0.5}, {0, 0.1}}) != "Y") return;
  if (Ask("ARE YOU SURE (Y/N)? ", {}) != "Y") return;
  g.GameOver = true;
  if (kind == GiveUp::Resign) {
    g.Winner = static_cast<int16_t>(Opponent(g.SideToMove));
    g.EndedBy = GameEnding::Resigned;
  } else {
    g.StopSearch = true;
    g.EndedBy = GameEnding::Aborted;
  }
}

bool AskAbortAndRestart() {
  std::string answer;
  AskAbortGame(answer);
  if (answer != "Y") return false;
  if (Game.SoundOn) sys::PlayTune("MBMLT255L64O3G#GF#FEDC");
  sys::WaitMusicEnd();
  return true;
}

void AskAbortGame(std::string& answer) {
  const ScreenPlace place = SideMessagePosition(Game.SideToMove);
  // The line may hold a half-typed move or the thinking indicator: it comes back as it was.
  const KeptCells kept = KeptCells::Keep(place.line, place.col, place.line, TextScreen::COLS);
  answer = Ask("ABORT GAME AND START ANOTHER (Y/N)? ", {{1600, 1}, {0, 0.1}});
  kept.PutBack();
  // The cursor and colours end as writing the line back leaves them: after its last cell,
  // in that cell's colours.
  if (kept.Cells().empty()) return;
  const ScreenCell last = kept.Cells().back();
  TextScreen& screen = sys::Screen();
  screen.Locate(place.line, TextScreen::COLS);
  screen.SetColour(AttrFg(last.Attr), AttrBg(last.Attr));
  screen.PrintChar(last.Char);
}

}  // namespace velmoran

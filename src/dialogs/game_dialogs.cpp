#include "dialogs/game_dialogs.h"

#include <initializer_list>
#include <string_view>

#include "dialogs/prompts.h"
#include "display/kept_cells.h"
#include "display/side_messages.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "rules/game_outcome.h"

namespace velmoran {
namespace {

// A computer accepts a draw unless it stands at least this far ahead.
constexpr int REFUSE_MARGIN = 150;

struct ToneStep {
  double hz;
  double ticks;  // clock ticks of 1/18.2 s; hz 0 is silence
};

// Writes the question on the mover's line, sounds its tones, waits for them, reads Y or N.
std::string Ask(const SceneNow& scene, std::string_view question,
                std::initializer_list<ToneStep> tones) {
  const DialogScene now = scene();
  ShowSideMessage(now.view, now.palette, now.mover, question, MessageStyle::Bright);
  if (now.sound_on) {
    for (const ToneStep& t : tones) sys::Tone(t.hz, t.ticks);
  }
  sys::WaitMusicEnd();
  std::string answer;
  AskYesNo(scene, answer);
  return answer;
}

// The side's line cleared, or showing the text, in the colours of now.
void ShowOnLine(const SceneNow& scene, Side side, std::string_view text) {
  const DialogScene now = scene();
  ShowSideMessage(now.view, now.palette, side, text, MessageStyle::Bright);
}
void ClearLine(const SceneNow& scene, Side side) {
  const DialogScene now = scene();
  ClearSideMessage(now.view, now.palette, side);
}

bool ComputerAcceptsDraw(const BoardView& view, const DrawReplier& replier) {
  // It also takes the draw when the position has come round again.
  return replier.lead < REFUSE_MARGIN ||
         DecideOutcome({.history = replier.history, .rows = view.rows, .cols = view.cols}).Over();
}

}  // namespace

bool AskOfferDraw(const SceneNow& scene) {
  return Ask(scene, "OFFER A DRAW (Y/N)? ", {{1900, 1}, {0, 0.1}}) == "Y";
}

DrawAnswer AnswerDrawOffer(const SceneNow& scene, const DrawReplier& replier) {
  const DialogScene first = scene();
  const Side offerer = first.mover;
  const Side replying = Opponent(offerer);
  ShowOnLine(scene, offerer, "ACCEPT A DRAW (Y/N)? ");
  if (replier.computer) {
    const bool accepted = ComputerAcceptsDraw(first.view, replier);
    Pause(scene().answer_seconds);
    // The answer stands alone: the count of the replier's last search goes with it.
    const DialogScene now = scene();
    ClearSearchCount(now.view, now.palette, replying);
    ShowSideMessage(now.view, now.palette, replying, accepted ? "I ACCEPT" : "I REFUSE",
                    MessageStyle::Bright);
    Pause(scene().answer_seconds);
    ClearLine(scene, replying);
    return accepted ? DrawAnswer::Accepted : DrawAnswer::Refused;
  }
  // The players share the keyboard: the reply is typed on the offering side's line.
  std::string answer;
  AskYesNo(scene, answer);
  // Unanswered because the program is ending: the offer is neither taken nor declined.
  if (answer.empty()) return DrawAnswer::Unanswered;
  Pause(scene().answer_seconds);
  ClearLine(scene, offerer);
  return answer == "Y" ? DrawAnswer::Accepted : DrawAnswer::Refused;
}

bool AskResignOrAbort(const SceneNow& scene, GiveUp kind) {
  const std::string question =
      std::string(kind == GiveUp::Resign ? "RESIGN" : "ABORT GAME") + " (Y/N)? ";
  if (Ask(scene, question, {{900, 1}, {0, 0.5}, {900, 0.5}, {0, 0.1}}) != "Y") return false;
  return Ask(scene, "ARE YOU SURE (Y/N)? ", {}) == "Y";
}

bool AskAbortAndRestart(const SceneNow& scene) {
  std::string answer;
  AskAbortGame(scene, answer);
  if (answer != "Y") return false;
  if (scene().sound_on) sys::PlayTune("MBMLT255L64O3G#GF#FEDC");
  sys::WaitMusicEnd();
  return true;
}

void AskAbortGame(const SceneNow& scene, std::string& answer) {
  const DialogScene now = scene();
  const ScreenPlace place = SideMessagePosition(now.view, now.mover);
  // The line may hold a half-typed move or the thinking indicator: it comes back as it was.
  const KeptCells kept = KeptCells::Keep(place.line, place.col, place.line, TextScreen::COLS);
  answer = Ask(scene, "ABORT GAME AND START ANOTHER (Y/N)? ", {{1600, 1}, {0, 0.1}});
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

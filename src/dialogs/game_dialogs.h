#pragma once
// Draw offers, resignation and abort. Each asks on the mover's line and hands the answer
// back: the caller records what it means for the game.
#include <string>

#include "dialogs/dialog_scene.h"
#include "rules/history.h"

namespace velmoran {

// "OFFER A DRAW (Y/N)? " on the mover's line; true on Y.
bool AskOfferDraw(const SceneNow& scene);

// The side that answers the mover's offer.
struct DrawReplier {
  bool computer = false;
  // For a computer: its score less the offerer's, and the game's positions (a position
  // come round again makes it take the draw).
  int lead = 0;
  const PositionHistory* history = nullptr;
};
enum class DrawAnswer { Accepted, Refused, Unanswered };
// The opponent answers the offer: a computer by its lead and a repeated position, a person
// with Y or N (typed on the offering side's line). Unanswered when the program is ending.
DrawAnswer AnswerDrawOffer(const SceneNow& scene, const DrawReplier& replier);

enum class GiveUp { Resign, Abort };
// "RESIGN (Y/N)? " or "ABORT GAME (Y/N)? " on the mover's line, then "ARE YOU SURE (Y/N)? ";
// true when both are answered Y.
bool AskResignOrAbort(const SceneNow& scene, GiveUp kind);
// "ABORT GAME AND START ANOTHER (Y/N)? " on the mover's line, which comes back as it was;
// the answer is Y or N.
void AskAbortGame(const SceneNow& scene, std::string& answer);
// "!": asks "ABORT GAME AND START ANOTHER (Y/N)? " and, on Y, plays the abort tune to its
// end; true when the player chose to end this game.
bool AskAbortAndRestart(const SceneNow& scene);

}  // namespace velmoran

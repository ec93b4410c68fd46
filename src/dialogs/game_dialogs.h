#pragma once
// Draw offers, resignation and abort.
#include <string>

#include "core/board.h"

namespace velmoran {

// "OFFER A DRAW (Y/N)? " on the mover's line; sets DrawOffered on Y.
void AskOfferDraw();
// The opponent answers the offer (a computer by the scores and a repeated position, a
// person with Y or N); an accepted draw ends the game, a refused one starts the countdown
// with the piece counts of `board`.
void AnswerDrawOffer(const Position& board);
enum class GiveUp { Resign, Abort };
// "RESIGN (Y/N)? " or "ABORT GAME (Y/N)? " on the mover's line, then "ARE YOU SURE (Y/N)? ";
// two Y end the game: a resignation gives it to the opponent, an abort makes it a draw
// and stops the turn (StopSearch).
void AskResignOrAbort(GiveUp kind);
// "ABORT GAME AND START ANOTHER (Y/N)? " on the mover's line, which comes back as it was;
// the answer is Y or N.
void AskAbortGame(std::string& answer);
// "!": asks "ABORT GAME AND START ANOTHER (Y/N)? " and, on Y, plays the abort tune to its
// end; true when the player chose to end this game.
bool AskAbortAndRestart();

}  // namespace velmoran

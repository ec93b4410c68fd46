#pragma once
// Draw offers, resignation and abort.
#include <string>

#include "core/board.h"

namespace velmoran {

void AskOfferDraw();
void AnswerDrawOffer(const Position& board);
// kind 1 resign, kind 2 abort.
void AskResignOrAbort(int kind);
void AskAbortGame(std::string& answer);

}  // namespace velmoran

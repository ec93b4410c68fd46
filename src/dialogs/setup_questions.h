#pragma once
// The questions before a game.
namespace velmoran {

void SetBoardSize();
void AskHomeRow();
void AskKingOption();
void ShowKingOption();
void AskLevel();

}  // namespace velmoran

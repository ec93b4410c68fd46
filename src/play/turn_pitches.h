#pragma once
// The random draws a turn spends on its sounds before the computer's reply is searched,
// in the order the game makes them: the pitch of the entry's blip when a person's move is
// taken and that of the move's sound (each drawn only when it sounds), then the next turn's
// tone (drawn whether it sounds or not). Pondering skips exactly these draws to start each
// forecast's search where the turn's own will start.
#include <cstdint>

namespace velmoran {

// 49 + 8 * RandomInt(4).
int MoveBlipPitch();
// 155 + 4 * RandomInt(10).
int MoveSoundPitch();
// 100 to 110 Hz, halves rounded to even.
double TurnTonePitch();

// The draws between a person's move being taken and the computer's next search.
constexpr uint64_t DrawsBeforeReply(bool sound_on) {
  const uint64_t blip_and_move_sound = sound_on ? 2 : 0;
  const uint64_t turn_tone = 1;
  return blip_and_move_sound + turn_tone;
}

}  // namespace velmoran

/*
 * Walks a music string once, left to right, and turns it into tone and silence segments timed in
 * seconds. A cursor over the text hands out letters, numbers and dots, while tempo, octave,
 * default length and articulation live in a running state that later notes read, so a setting
 * affects only what follows it. That state starts afresh on each parse.
 */
#include "platform/music_macro.h"

#include <cctype>
#include <cmath>

namespace velmoran {
namespace {

struct Reader {
  std::string_view text;
  size_t pos = 0;

  void SkipBlanks() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos >= text.size();
  }
  // Reads without a bounds check, so AtEnd must have returned false just before.
  char Next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos++]))); }
  char Peek() {
    SkipBlanks();
    return pos < text.size()
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])))
               : '\0';
  }
  // A decimal number right here, or -1 when there is none.
  int Number() {
    SkipBlanks();
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return -1;
    long value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      // The cap keeps a long run of digits from overflowing, yet lies above every accepted range,
      // so such a number is still rejected.
      value = std::min(value * 10 + (text[pos++] - '0'), 100000L);
    }
    return static_cast<int>(value);
  }
  int Dots() {
    int dots = 0;
    while (Peek() == '.') {
      ++pos;
      ++dots;
    }
    return dots;
  }
};

struct State {
  int tempo = 120;
  int length = 4;
  int octave = 4;
  double sounding = 7.0 / 8.0;  // MN
};

constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

double NoteSeconds(const State& s, int length, int dots) {
  // A whole note is four beats of 60 / tempo seconds: tempo 120 with length 4 gives 240 / 480 =
  // 0.5 s.
  double seconds = 240.0 / (s.tempo * length);
  for (int i = 0; i < dots; ++i) seconds *= 1.5;
  return seconds;
}

void AddNote(MusicScore& score, const State& s, double hz, double seconds) {
  const double on = seconds * s.sounding;
  score.segments.push_back({hz, on});
  // Legato leaves no remainder and so adds no silent segment; at 7/8 a 0.5 s note becomes 0.4375 s
  // of tone and 0.0625 s of silence.
  if (seconds - on > 0) score.segments.push_back({0, seconds - on});
}

}  // namespace

double NoteFrequency(int octave, int semitone) {
  return 440.0 * std::pow(2.0, (12.0 * octave + semitone - 33.0) / 12.0);
}

MusicScore ParseMusicMacro(std::string_view macro) {
  MusicScore score;
  State s;
  Reader in{macro};
  while (!in.AtEnd()) {
    const char c = in.Next();
    if (c >= 'A' && c <= 'G') {
      int semitone = kSemitone[c - 'A'];
      const char accidental = in.Peek();
      if (accidental == '#' || accidental == '+') {
        ++semitone;
        ++in.pos;
      } else if (accidental == '-') {
        --semitone;
        ++in.pos;
      }
      int length = in.Number();
      // A missing number arrives as -1, so it falls back to the L setting just as 0 or 65 does.
      if (length < 1 || length > 64) length = s.length;
      const int dots = in.Dots();
      // A sharp B or flat C steps into the neighbouring octave.
      int octave = s.octave;
      if (semitone > 11) semitone -= 12, ++octave;
      if (semitone < 0) semitone += 12, --octave;
      AddNote(score, s, NoteFrequency(octave, semitone), NoteSeconds(s, length, dots));
    } else if (c == 'N') {
      const int n = in.Number();
      const int dots = in.Dots();
      if (n < 0 || n > 84) continue;
      const double seconds = NoteSeconds(s, s.length, dots);
      if (n == 0) {
        score.segments.push_back({0, seconds});
      } else {
        // Numbering starts at 1 for C of octave 0; 34 gives octave 2, semitone 9, which is 440 Hz.
        AddNote(score, s, NoteFrequency((n - 1) / 12, (n - 1) % 12), seconds);
      }
    } else if (c == 'P') {
      int length = in.Number();
      if (length < 1 || length > 64) length = s.length;
      score.segments.push_back({0, NoteSeconds(s, length, in.Dots())});
    } else if (c == 'T') {
      const int t = in.Number();
      if (t >= 32 && t <= 255) s.tempo = t;
    } else if (c == 'L') {
      const int l = in.Number();
      if (l >= 1 && l <= 64) s.length = l;
    } else if (c == 'O') {
      const int o = in.Number();
      if (o >= 0 && o <= 6) s.octave = o;
    } else if (c == '>') {
      if (s.octave < 6) ++s.octave;
    } else if (c == '<') {
      if (s.octave > 0) --s.octave;
    } else if (c == 'M') {
      // The AtEnd test protects Next when M ends the string; an unknown mode letter is consumed
      // without effect.
      const char mode = in.AtEnd() ? '\0' : in.Next();
      if (mode == 'B') score.background = true;
      if (mode == 'F') score.background = false;
      if (mode == 'L') s.sounding = 1.0;
      if (mode == 'N') s.sounding = 7.0 / 8.0;
      if (mode == 'S') s.sounding = 3.0 / 4.0;
    }
  }
  return score;
}

}  // namespace velmoran

#include "help/instructions_viewer.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/random_source.h"
#include "dialogs/sound_tone.h"
#include "help/text_window.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"

namespace velmoran {
namespace {

struct Geometry {
  const char* file_name = "VELMORAN.DOC";
  int top = 1;
  int left = 1;
  int height = 22;
  int width = 80;
  constexpr int PageLines() const { return height - 2; }
};
constexpr Geometry GEOMETRY;

struct PageColours {
  int fg, bg;
};

PageColours ChoosePageColours(bool colour_mode) {
  // A new background each time on a colour display: green, cyan, red or magenta.
  if (colour_mode) return {15, 1 + RandomInt(4)};
  return {0, 7};
}

// The instructions beside the game, or else the copy installed with the program.
std::optional<std::string> OpenInstructions() {
  if (auto text = sys::ReadFile(GEOMETRY.file_name)) return text;
  return sys::ReadInstalledFile(GEOMETRY.file_name);
}

// Lines end at CR LF; a lone CR or LF ends one too.
struct LineSource {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  std::string_view Next() {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    const std::string_view line = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '\r') {
      ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
    } else if (pos < text.size() && text[pos] == '\n') {
      ++pos;
    }
    return line;
  }
};

void ShowPage(LineSource& source, PageColours colours) {
  TextScreen& s = sys::Screen();
  s.SetColour(colours.fg, colours.bg);
  for (int i = 1; i <= GEOMETRY.PageLines(); ++i) {
    std::string line = source.AtEnd() ? std::string() : std::string(source.Next());
    if (line.size() > static_cast<size_t>(GEOMETRY.width)) line.resize(GEOMETRY.width);
    line.resize(GEOMETRY.width, ' ');
    for (int c = 0; c < GEOMETRY.width; ++c) {
      s.PutCell(GEOMETRY.top + i, GEOMETRY.left + c, static_cast<uint8_t>(line[c]),
                MakeAttr(colours.fg, colours.bg));
    }
  }
  s.Locate(GEOMETRY.top + GEOMETRY.PageLines(), GEOMETRY.left + GEOMETRY.width - 1);
  s.SetColour(7, 0);
}

// Pages until Esc. A file that cannot be read, or has nothing in it, ends at once.
void PageThrough(PageColours colours, bool sound_on) {
  for (;;) {
    const std::optional<std::string> text = OpenInstructions();
    if (!text) return;
    SoundTone(sound_on, 2000, 0.5);
    LineSource source{*text};
    if (source.AtEnd()) return;
    while (!source.AtEnd()) {
      ShowPage(source, colours);
      sys::FlushKeys();
      // A request to end the program closes the window as Esc does.
      if (sys::WaitKey() == std::string(1, KEY_ESC) || sys::CutShort()) return;
      SoundTone(sound_on, 55, 0.5);
    }
    // After the last page the file is opened again: the next page is the first.
  }
}

}  // namespace

void ShowInstructions(const ViewerSettings& settings, int16_t& first_call) {
  // The window's place and size never change: the first call only notes that it was made.
  first_call = -1;
  const PageColours colours = ChoosePageColours(settings.colour_mode);
  std::string kept;
  OpenTextWindow(GEOMETRY.top, GEOMETRY.left, GEOMETRY.height, GEOMETRY.width, colours.fg,
                 colours.bg, kept);
  DrawBar(GEOMETRY.top, GEOMETRY.left, "INSTRUCTIONS", settings.colour_mode);
  DrawBar(GEOMETRY.top + GEOMETRY.height - 1, GEOMETRY.left, "HIT SPACE BAR TO SCROLL, ESC TO EXIT",
          settings.colour_mode);
  PageThrough(colours, settings.sound_on);
  CloseTextWindow(GEOMETRY.top, GEOMETRY.left, kept);
  SoundTone(settings.sound_on, 2000, 0.5);
}

}  // namespace velmoran

// pictor play: an animation's frames drawn in turn on the terminal.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "pictor/print.h"

namespace pictor::cli {
namespace {

// Set by Ctrl-C, a polite kill, a hang-up or Ctrl-\, to end the playing
// between frames.
volatile std::sig_atomic_t stop_playing = 0;

extern "C" void StopPlaying(int) { stop_playing = 1; }

// The signals that end the playing: each would otherwise end the player at
// once, leaving the terminal on the other screen with its cursor hidden.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's own screen kept while playing on another, with the
// cursor hidden; both restored when the player goes, however it ends.
class Screen {
 public:
  explicit Screen(std::ostream& out) : out_(out) {
    out_ << "\x1b[?1049h\x1b[?25l" << std::flush;
    for (size_t k = 0; k < std::size(kStopSignals); ++k) {
      previous_[k] = std::signal(kStopSignals[k], StopPlaying);
      // One ignored stays so, as nohup has a hang-up ignored.
      if (previous_[k] == SIG_IGN) std::signal(kStopSignals[k], SIG_IGN);
    }
  }
  ~Screen() {
    for (size_t k = 0; k < std::size(kStopSignals); ++k) {
      std::signal(kStopSignals[k], previous_[k]);
    }
    out_ << "\x1b[?25h\x1b[?1049l" << std::flush;
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // `frame` from the top left of a cleared screen.
  void Show(const std::string& frame) {
    out_ << "\x1b[H\x1b[2J" << frame << std::flush;
  }

 private:
  std::ostream& out_;
  void (*previous_[std::size(kStopSignals)])(int) = {};
};

// The refusal of `frames` of `file` that the terminal cannot show whole,
// its last row being the cursor's after a frame; nothing where they fit or
// its size is not known, or the frames go to no terminal.
std::optional<Diagnostic> Scrolls(const std::vector<std::string>& frames,
                                  const std::string& file,
                                  const Terminal& terminal) {
  if (!terminal.out_is_terminal || terminal.columns <= 0 ||
      terminal.rows <= 1) {
    return std::nullopt;
  }
  size_t widest = 0;
  size_t lines = 0;
  for (const std::string& frame : frames) {
    size_t count = 0;
    for (size_t start = 0; start < frame.size(); ++count) {
      size_t end = frame.find('\n', start);
      if (end == std::string::npos) end = frame.size();
      widest = std::max(widest, end - start);
      start = end + 1;
    }
    lines = std::max(lines, count);
  }
  const size_t columns = static_cast<size_t>(terminal.columns);
  const size_t rows = static_cast<size_t>(terminal.rows) - 1;
  if (widest <= columns && lines <= rows) return std::nullopt;
  // A picture's width and height follow --width alike.
  const double scale =
      std::min(static_cast<double>(columns) / static_cast<double>(widest),
               static_cast<double>(rows) / static_cast<double>(lines));
  const size_t fit = std::max<size_t>(
      1, static_cast<size_t>(std::floor(static_cast<double>(widest) * scale)));
  return Raise<MessageId::kFramesPastTerminal>(
      {file}, Arg<"width">(widest), Arg<"height">(lines),
      Arg<"columns">(terminal.columns), Arg<"rows">(terminal.rows),
      Arg<"fit">(fit), Arg<"fit_height">(lines * fit / widest));
}

class PlayCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* play = app.add_subcommand(
        "play",
        "draw the frames of the animation that FILE is one of, in turn, "
        "until Ctrl-C; to a file or a pipe, each frame once");
    play->add_option("FILE", file_, "a frame (- for standard input)")
        ->required();
    options_.Add(*play, kForPlay);
    play->footer(Examples({"play turns.cpp", "play turns.cpp --fps 8",
                           "play sun-moon.cpp > frames.txt"}));
    return play;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    int status = kOk;
    std::optional<std::string> text =
        ReadSource(file_, "play", context, status);
    if (!text) return status;
    const Animation animation = FramesOf(*text, file_);
    if (!animation.ok())
      return ShowInPictures(animation.problems, context, *text, file_);
    if (!context.terminal.out_is_terminal) {
      // Nothing fancy where no one watches: the frames once, a blank line
      // between them.
      for (size_t k = 0; k < animation.frames.size(); ++k) {
        context.out << (k > 0 ? "\n" : "") << animation.frames[k];
      }
      return kOk;
    }
    if (settings->Text(OptionId::kAnyway) != "true") {
      if (std::optional<Diagnostic> scrolls =
              Scrolls(animation.frames, file_, context.terminal)) {
        return ShowAll({*scrolls}, context);
      }
    }
    const auto pause = std::chrono::duration<double>(1.0 / settings->fps);
    stop_playing = 0;
    Screen screen(context.out);
    for (size_t k = 0; !stop_playing; k = (k + 1) % animation.frames.size()) {
      screen.Show(animation.frames[k]);
      // In short naps, so that Ctrl-C ends a slow animation at once.
      const auto until = std::chrono::steady_clock::now() + pause;
      while (!stop_playing && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return kOk;
  }

  std::vector<std::string> Inputs() const override { return {file_}; }

 private:
  std::string file_;
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewPlayCommand() {
  return std::make_unique<PlayCommand>();
}

}  // namespace pictor::cli

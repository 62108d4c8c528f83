// The progress line of a make: its words, and the timer that shows it.
#include "cli/progress.h"

#include <algorithm>
#include <utility>

namespace pictor::cli {
namespace {

// "widths 97 and 95", "width 80", "widths from 95 to 101": short enough
// that the line never wraps, which would leave its start behind when it is
// rewritten. 0 is a text mask as drawn.
std::string WidthsWords(const std::vector<int>& widths) {
  const auto [least, most] = std::minmax_element(widths.begin(), widths.end());
  const auto word = [](int width) {
    return width == 0 ? std::string("as drawn") : std::to_string(width);
  };
  if (*least == *most) return "width " + word(*most);
  if (widths.size() == 2) {
    return "widths " + word(widths[0]) + " and " + word(widths[1]);
  }
  return "widths from " + word(*least) + " to " + word(*most);
}

}  // namespace

std::string ProgressWords(const MakeProgress& progress, int tried) {
  std::string words = "pictor make: ";
  switch (progress.stage) {
    case MakeProgress::Stage::kChoosingInk:
      return words + "choosing the ink";
    case MakeProgress::Stage::kTryingWidths:
      if (progress.widths.empty()) return words + "trying widths";
      return words + "trying " + WidthsWords(progress.widths) + " (" +
             std::to_string(tried) + " tried)";
    case MakeProgress::Stage::kChecking:
      return words + "checking the picture";
  }
  return words;
}

ProgressLine::ProgressLine(std::ostream& err, bool shown,
                           std::chrono::milliseconds after)
    : err_(err), shown_(shown), due_(std::chrono::steady_clock::now() + after) {
  if (!shown_) return;
  timer_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_until(lock, due_, [this] { return done_; });
    // A make that has said nothing yet shows at its first words.
    if (!done_ && !showing_ && !words_.empty()) Write();
  });
}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Say(std::string words) {
  if (!shown_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (done_) return;
  words_ = std::move(words);
  if (showing_ || std::chrono::steady_clock::now() >= due_) Write();
}

void ProgressLine::Tell(const MakeProgress& progress) {
  if (progress.stage == MakeProgress::Stage::kTryingWidths) ++tried_;
  Say(ProgressWords(progress, tried_));
}

void ProgressLine::Clear() {
  if (!shown_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_) return;
    done_ = true;
    if (showing_) err_ << "\r\x1b[K" << std::flush;
  }
  wake_.notify_all();
  timer_.join();
}

void ProgressLine::Write() {
  showing_ = true;
  err_ << "\r" << words_ << "\x1b[K" << std::flush;
}

}  // namespace pictor::cli

// A line on standard error that says what a long make is doing, rewritten
// in place as it goes and cleared when it ends.
#ifndef PICTOR_CLI_PROGRESS_H_
#define PICTOR_CLI_PROGRESS_H_

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "cli/commands.h"
#include "pictor/make.h"

namespace pictor::cli {

/// "pictor make: trying widths 97 and 95 (14 tried)": the words of the line
/// for `progress`, the `tried`th set of widths where it is one.
std::string ProgressWords(const MakeProgress& progress, int tried);

/// The progress line of one make, on `err`, a terminal. Nothing shows
/// until the make has run `after`, and nothing at all unless `shown`; once
/// shown, the line is rewritten with each stage.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool shown,
               std::chrono::milliseconds after = kProgressAfter);
  /// Clears the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  /// Says `words` from now on, at once when the line shows.
  void Say(std::string words);
  /// `progress` as ProgressWords says it, counting the sets of widths.
  void Tell(const MakeProgress& progress);
  /// Removes the line, which shows no more: before anything else is
  /// written to `err`.
  void Clear();

 private:
  // Under mutex_.
  void Write();

  std::ostream& err_;
  const bool shown_;
  const std::chrono::steady_clock::time_point due_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string words_;
  bool showing_ = false;
  bool done_ = false;
  int tried_ = 0;
  // Shows the line when the make falls silent past `after`.
  std::thread timer_;
};

}  // namespace pictor::cli

#endif  // PICTOR_CLI_PROGRESS_H_

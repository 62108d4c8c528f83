// How many frames an animation has, and how the option "by" asks its
// program to choose among them.
#ifndef PICTOR_FRAMES_H_
#define PICTOR_FRAMES_H_

#include <string>

namespace pictor {

/// The fewest and the most frames of an animation: a pair is two, and the
/// build digit can choose among ten.
inline constexpr int kMinFrames = 2;
inline constexpr int kMaxFrames = 10;

/// Whether `count` frames make an animation.
constexpr bool IsFrameCount(long long count) {
  return count >= kMinFrames && count <= kMaxFrames;
}

/// "2 to 10 frames", as messages say it.
inline std::string FrameCountRange() {
  return std::to_string(kMinFrames) + " to " + std::to_string(kMaxFrames) +
         " frames";
}

/// The option "by": how an animation's program is to choose the frame it
/// prints (Note [frames]). A make turns it, with the frames and the option
/// "digits", into the program it is of (ChooseProgram, pictor/program.h).
enum class FrameChoice {
  kByDigit,  ///< by the build's seconds digit
  kByStep,   ///< the frame after its own, whatever the time
};

}  // namespace pictor

#endif  // PICTOR_FRAMES_H_

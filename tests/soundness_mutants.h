// Mutants of a pair of pictures, or of an animation's frames, for the
// soundness test: edits aimed at the places where a picture may differ
// from the program, and random ones.
#ifndef PICTOR_TESTS_SOUNDNESS_MUTANTS_H_
#define PICTOR_TESTS_SOUNDNESS_MUTANTS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace pictor::testing {

/// A candidate source made from one of the two pictures.
struct Mutant {
  std::string kind;  ///< the kind of edit: "prefix", "gap-move", ...
  std::string what;  ///< how it was made, for messages
  std::string text;
};

/// The kinds of mutant aimed at a false "ok" that a weaker checker gave:
/// an encoding prefix on t or v, a size too large to link, blanks in "C" or
/// in the free text of the other picture only. Each is laid out so that it
/// passes every check but the one it is aimed at.
inline constexpr const char* kFaultKinds[] = {
    "prefix", "size", "partner-C-blank", "partner-free-text-blank"};
bool IsFaultKind(const std::string& kind);

/// Mutants of the pictures `pictures[0]` (first shape) and `pictures[1]`,
/// each a source that prints itself at its digit. The aimed kinds come
/// first, all of them; random single and double edits follow until there
/// are `count` mutants (half of them at least random); when the aimed kinds
/// alone make more, the fault kinds (kFaultKinds) stay whole and every other
/// kind keeps its share of `count`. The same `seed` gives the same mutants.
///
/// Aimed kinds: an encoding prefix or a suffix on each literal piece; a gap
/// or a line break moved into each literal (into "C", the free text, the
/// shape codes, v's prefix) by two copy codes a+k and b-k of either shape;
/// a gap that no token needs moved into "C" or the free text of the other
/// picture; pairs of copy codes and of gap codes shifted the same way;
/// blanks inserted into each literal piece; buffer sizes out of range. An
/// edit of the picture's own shape or of its text length is laid out again
/// (the picture that the edited source prints), so that it still prints
/// itself: the text's length kept by cutting or lengthening the free text,
/// or, for prefixes and sizes, both shapes' codes regrown around the edit
/// so that every other character keeps its place in both pictures.
std::vector<Mutant> MakeMutants(const std::string (&pictures)[2], size_t count,
                                uint32_t seed);

/// The same for the pictures of an animation's frames, in frame order: the
/// aimed kinds in each frame's shapes, "partner" standing for the frame
/// after the one edited, and random edits of any frame.
std::vector<Mutant> MakeMutants(const std::vector<std::string>& pictures,
                                size_t count, uint32_t seed);

}  // namespace pictor::testing

#endif  // PICTOR_TESTS_SOUNDNESS_MUTANTS_H_

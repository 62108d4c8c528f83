// Mutants of a pair of pictures for the soundness test: edits aimed at the
// places where a picture may differ from the program, and random ones.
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

/// Mutants of the pictures `pictures[0]` (first shape) and `pictures[1]`,
/// each a source that prints itself at its digit. The aimed kinds come
/// first, all of them; random single and double edits follow until there
/// are `count` mutants (half of them at least random); when the aimed kinds
/// alone make more, each kind keeps its share of `count`. The same `seed` gives
/// the same mutants.
///
/// Aimed kinds: an encoding prefix or a suffix on each literal piece; a gap
/// or a line break moved into each literal (into "C", the free text, the
/// shape codes, v's prefix) by two copy codes a+k and b-k of either shape;
/// pairs of copy codes and of gap codes shifted the same way; blanks
/// inserted into each literal piece; buffer sizes out of range. An edit of
/// the picture's own shape or of its text length is laid out again (the
/// picture that the edited source prints, its free text shortened or
/// lengthened to keep the text's length), so that it still prints itself.
std::vector<Mutant> MakeMutants(const std::string (&pictures)[2], size_t count,
                                uint32_t seed);

}  // namespace pictor::testing

#endif  // PICTOR_TESTS_SOUNDNESS_MUTANTS_H_

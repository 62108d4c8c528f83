// The markers of the plain program file: where the texts that a picture
// stores go.
#ifndef PICTOR_CORE_PROGRAM_MARKERS_H_
#define PICTOR_CORE_PROGRAM_MARKERS_H_

#include <string_view>

namespace pictor {

/// The contents of `t`'s literal: the template.
inline constexpr std::string_view kTemplateMarker = "@TEMPLATE@";
/// The contents of `v`'s literal: the squeezed prefix.
inline constexpr std::string_view kPrefixMarker = "@PREFIX@";
/// The sizes of `v` and `b`.
inline constexpr std::string_view kTextSizeMarker = "@TEXT_SIZE@";
inline constexpr std::string_view kPictureSizeMarker = "@PICTURE_SIZE@";

/// An animation's (Note [frames]): the number of frames, the digit code
/// above which the build digit chooses a later frame, the frame that a
/// text is, and how far its digit stands from the squeezed text's end.
inline constexpr std::string_view kFramesMarker = "@FRAMES@";
inline constexpr std::string_view kDigitBaseMarker = "@DIGIT_BASE@";
inline constexpr std::string_view kFrameMarker = "@FRAME@";
inline constexpr std::string_view kFrameAtMarker = "@FRAME_AT@";
/// The contents of the digit map's literal: the frame of each build digit.
inline constexpr std::string_view kDigitMapMarker = "@DIGIT_MAP@";

/// Every marker that every program holds, each of which the program must hold.
inline constexpr std::string_view kMarkers[] = {
    kTemplateMarker, kPrefixMarker, kTextSizeMarker, kPictureSizeMarker};

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_MARKERS_H_

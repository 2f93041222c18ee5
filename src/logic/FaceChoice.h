// Which face to show: the random congratulation face and the slow idle drift
// of the faces while the pupil does nothing.
#pragma once

#include <array>
#include <optional>

namespace tavolim {

/// Faces are numbered 1 to 15; 0 is the empty panel.
inline constexpr int FaceCount = 15;

/// Which faces are visible, indexed by face number (index 0 is unused).
using VisibleFaces = std::array<bool, FaceCount + 1>;

/// The congratulation faces, in the order of the draw that picks them.
inline constexpr std::array<int, 5> CongratulationFaces = {1, 2, 13, 12, 14};

/// The congratulation face for a draw from 0 to 4; any other draw gives the first.
int congratulationFace(int draw);

/// The face the idle timer shows next, or nothing when the face stays: while a
/// follow-up to an answer is pending (TimerAcertou or TimerErrou enabled),
/// outside stages 1 to 3, or when no face that drifts is visible. When several
/// faces are visible, the stage's order of precedence decides.
std::optional<int> idleFaceChange(int etapa, bool followUpPending, const VisibleFaces &visible);

} // namespace tavolim

// The idle drift ends on the drowsy face 7 from every face; face 9 (typing)
// stays while the painted parts or the fraction are asked, and the farewell
// face 15 never drifts.
#include "logic/FaceChoice.h"

namespace tavolim {

namespace {

struct Step
{
    int visible;
    int next;
};

// Each stage's faces in the order they are looked for, with the face each turns into.
constexpr std::array<Step, 13> PartsStageDrift = {{
    {3, 8},
    {1, 8},
    {2, 8},
    {13, 8},
    {12, 8},
    {14, 8},
    {8, 6},
    {6, 7},
    {9, 6},
    {5, 4},
    {11, 4},
    {4, 6},
    {10, 8},
}};

constexpr std::array<Step, 12> LaterStagesDrift = {{
    {1, 3},
    {2, 3},
    {13, 3},
    {12, 3},
    {14, 3},
    {3, 6},
    {6, 8},
    {8, 7},
    {5, 4},
    {11, 4},
    {4, 6},
    {10, 8},
}};

template<std::size_t Size>
std::optional<int> firstVisible(const std::array<Step, Size> &drift, const VisibleFaces &visible)
{
    for (const Step &step : drift) {
        if (visible[step.visible])
            return step.next;
    }
    return std::nullopt;
}

} // namespace

int congratulationFace(int draw)
{
    if (draw < 0 || draw >= static_cast<int>(CongratulationFaces.size()))
        return CongratulationFaces[0];
    return CongratulationFaces[draw];
}

std::optional<int> idleFaceChange(int etapa, bool followUpPending, const VisibleFaces &visible)
{
    if (followUpPending)
        return std::nullopt;
    switch (etapa) {
    case 1:
        return firstVisible(PartsStageDrift, visible);
    case 2:
    case 3:
        return firstVisible(LaterStagesDrift, visible);
    default:
        return std::nullopt;
    }
}

} // namespace tavolim

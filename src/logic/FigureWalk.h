// The figure by ear: a pupil who cannot see the drawing walks through its
// parts one key press at a time and hears each one said as painted or not,
// so that the parts and the painted ones are counted by the pupil, as a
// sighted pupil counts them by eye. Nothing is counted aloud: the first and
// the last part are marked as such, and stepping past either end says so.
#pragma once

#include "logic/Figures.h"

#include <array>
#include <string>

namespace tavolim {

class FigureWalk
{
public:
    /// A new drawing of \a parts parts, part i painted when \a painted[i]
    /// (index 0 unused); the walk stands before its first part.
    void start(int parts, const std::array<bool, MaxPartes + 1> &painted);

    /// The next part, in Portuguese; past the last one, the end of the figure,
    /// and from there the first part again. Empty while there is no drawing.
    std::string forward();
    /// The part before; before the first one, the beginning of the figure,
    /// and from there the last part again. Empty while there is no drawing.
    std::string back();

    /// 0 before the first part, 1..parts on a part, parts + 1 past the last.
    int position() const { return m_position; }

private:
    std::string partHere() const;

    int m_parts = 0;
    std::array<bool, MaxPartes + 1> m_painted{};
    int m_position = 0;
};

} // namespace tavolim

// See FigureWalk.h.
#include "logic/FigureWalk.h"

#include <algorithm>

namespace tavolim {

void FigureWalk::start(int parts, const std::array<bool, MaxPartes + 1> &painted)
{
    // The clamp keeps every position on a part within m_painted, whose last index is MaxPartes.
    m_parts = std::clamp(parts, 0, MaxPartes);
    m_painted = painted;
    m_position = 0;
}

std::string FigureWalk::partHere() const
{
    // Needs m_position in 1..m_parts. A sole part is called the first, since that test comes
    // first.
    const char *which = m_position == 1         ? "Primeira parte, "
                        : m_position == m_parts ? "Última parte, "
                                                : "Parte ";
    return std::string(which) +
           (m_painted[static_cast<std::size_t>(m_position)] ? "pintada." : "não pintada.");
}

std::string FigureWalk::forward()
{
    if (m_parts == 0)
        return {};
    if (m_position == m_parts) {
        m_position = m_parts + 1;
        return "Fim da figura.";
    }
    // With three parts, repeated calls give positions 1, 2, 3, 4 (the end), then 1 again.
    m_position = m_position > m_parts ? 1 : m_position + 1;
    return partHere();
}

std::string FigureWalk::back()
{
    if (m_parts == 0)
        return {};
    if (m_position == 1) {
        m_position = 0;
        return "Começo da figura.";
    }
    // Both 0 and m_parts + 1 lead to the last part.
    m_position = m_position < 1 ? m_parts : m_position - 1;
    return partHere();
}

} // namespace tavolim

// A small set of enumeration members held in a fixed-width bit word, member k
// in bit k, so that the word can be handed to the system as it stands.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tavolim {

template<class Enum, class Bits>
class EnumSet
{
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> members)
    {
        for (Enum m : members)
            m_bits = static_cast<Bits>(m_bits | bit(m));
    }

    static constexpr EnumSet fromBits(Bits bits)
    {
        EnumSet s;
        s.m_bits = bits;
        return s;
    }

    constexpr bool contains(Enum m) const { return (m_bits & bit(m)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr Bits bits() const { return m_bits; }

    constexpr EnumSet &operator<<(Enum m)
    {
        m_bits = static_cast<Bits>(m_bits | bit(m));
        return *this;
    }
    constexpr EnumSet &operator>>(Enum m)
    {
        m_bits = static_cast<Bits>(m_bits & ~bit(m));
        return *this;
    }

    friend constexpr bool operator==(EnumSet a, EnumSet b) { return a.m_bits == b.m_bits; }

private:
    static constexpr Bits bit(Enum m) { return static_cast<Bits>(Bits(1) << static_cast<int>(m)); }

    Bits m_bits = 0;
};

} // namespace tavolim

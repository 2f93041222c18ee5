// The model of timer channel 2 and the speaker gate.
#include "sound/PortBus.h"

namespace tavolim {

namespace {

constexpr std::uint8_t GateBit = 0x01;
constexpr std::uint8_t SpeakerDataBit = 0x02;

constexpr std::uint8_t AccessLatch = 0;
constexpr std::uint8_t AccessLowOnly = 1;
constexpr std::uint8_t AccessHighOnly = 2;
constexpr std::uint8_t AccessLowThenHigh = 3;

constexpr std::uint8_t UnusedPortValue = 0xFF;

// A count of 0 stands for the largest one: 2^16 in binary, 10^4 in BCD.
std::uint32_t effectiveCount(std::uint16_t raw, bool bcd)
{
    if (!bcd)
        return raw == 0 ? 0x10000u : raw;
    std::uint32_t value = 0;
    for (int shift = 12; shift >= 0; shift -= 4)
        value = value * 10 + ((raw >> shift) & 0xF);
    return value == 0 ? 10000u : value;
}

} // namespace

SpeakerPortBus::SpeakerPortBus(std::unique_ptr<SpeakerOutput> output) : m_output(std::move(output))
{}

SpeakerPortBus::~SpeakerPortBus()
{
    // A speaker left sounding by a caller must not outlive the program.
    if (m_sounding != 0 && m_output)
        m_output->setTone(0);
}

void SpeakerPortBus::writeByte(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case SpeakerPort:
        m_portB = value;
        break;
    case ControlPort:
        writeControl(value);
        break;
    case CounterPort:
        writeCount(value);
        break;
    default:
        return;
    }
    updateOutput();
}

std::uint8_t SpeakerPortBus::readByte(std::uint16_t port)
{
    return port == SpeakerPort ? m_portB : UnusedPortValue;
}

void SpeakerPortBus::writeControl(std::uint8_t value)
{
    const int channel = value >> 6;
    const std::uint8_t access = (value >> 4) & 3;
    if (channel != 2 || access == AccessLatch)
        return; // other channels, read-back and latch commands leave channel 2's output alone
    m_accessMode = access;
    m_mode = (value >> 1) & 7;
    m_bcd = (value & 1) != 0;
    // A new control byte stops the channel until its count has been written in full.
    m_highBytePending = false;
    m_counting = false;
}

void SpeakerPortBus::writeCount(std::uint8_t value)
{
    std::uint16_t raw = 0;
    switch (m_accessMode) {
    case AccessLowOnly:
        raw = value;
        break;
    case AccessHighOnly:
        raw = std::uint16_t(value << 8);
        break;
    case AccessLowThenHigh:
        if (!m_highBytePending) {
            m_pendingLow = value;
            m_highBytePending = true;
            return;
        }
        m_highBytePending = false;
        raw = std::uint16_t(m_pendingLow | (value << 8));
        break;
    default:
        return; // no control byte yet: the channel's byte order is unknown
    }
    m_count = effectiveCount(raw, m_bcd);
    m_counting = true;
}

int SpeakerPortBus::tone() const
{
    const bool periodic = (m_mode & 3) == 2 || (m_mode & 3) == 3; // modes 2 and 3 (and 6, 7)
    const bool speakerOn = (m_portB & (GateBit | SpeakerDataBit)) == (GateBit | SpeakerDataBit);
    if (!speakerOn || !m_counting || !periodic)
        return 0;
    return int(InputClock / m_count);
}

void SpeakerPortBus::updateOutput()
{
    const int now = tone();
    if (now == m_sounding)
        return;
    m_sounding = now;
    if (m_output)
        m_output->setTone(now);
}

} // namespace tavolim

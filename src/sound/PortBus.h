// Byte-wide I/O ports as the tone generator sees them, and the Linux stand-in
// for the PC speaker's ports: a model of timer channel 2 and the speaker gate
// whose resulting tone goes to whatever can sound it.
#pragma once

#include <cstdint>
#include <memory>

namespace tavolim {

/// The x86 I/O port space, one byte at a time.
class PortBus
{
public:
    virtual ~PortBus() = default;
    virtual void writeByte(std::uint16_t port, std::uint8_t value) = 0;
    virtual std::uint8_t readByte(std::uint16_t port) = 0;
};

/// Something that can sound a square-wave tone, such as the kernel's PC-speaker driver.
class SpeakerOutput
{
public:
    virtual ~SpeakerOutput() = default;
    /// Sounds `frequency` Hz from now on; 0 silences.
    virtual void setTone(int frequency) = 0;
};

/// Ports of the speaker circuit, modelled instead of touched: user programs on Linux may not
/// reach the hardware ports, and should not. Port 0x43 takes the timer's control bytes (only
/// channel 2's are kept), port 0x42 the count of channel 2, and port 0x61 the gate (bit 0) and
/// speaker-data (bit 1) bits. While both bits are set and channel 2 holds a full count in a
/// square-wave or rate-generator mode, the speaker sounds 1193181 / count Hz, and the output
/// is told each time that changes. Counter read-back and other ports are not modelled: they
/// read 0xFF, as an unused port does.
class SpeakerPortBus final : public PortBus
{
public:
    static constexpr std::uint16_t CounterPort = 0x42;
    static constexpr std::uint16_t ControlPort = 0x43;
    static constexpr std::uint16_t SpeakerPort = 0x61;
    static constexpr int InputClock = 1193181;

    /// `output` may be null: the model then keeps the state but sounds nothing.
    explicit SpeakerPortBus(std::unique_ptr<SpeakerOutput> output);
    ~SpeakerPortBus() override;

    void writeByte(std::uint16_t port, std::uint8_t value) override;
    std::uint8_t readByte(std::uint16_t port) override;

    /// The tone the speaker would sound now, in Hz; 0 for silence.
    int tone() const;

private:
    void writeControl(std::uint8_t value);
    void writeCount(std::uint8_t value);
    void updateOutput();

    std::unique_ptr<SpeakerOutput> m_output;
    std::uint8_t m_portB = 0;
    std::uint8_t m_accessMode = 0; // bits 5..4 of the last control byte for channel 2
    std::uint8_t m_mode = 0;       // bits 3..1
    bool m_bcd = false;
    bool m_highBytePending = false; // low byte written, high byte still to come
    std::uint8_t m_pendingLow = 0;
    bool m_counting = false; // a full count has been loaded since the last control byte
    std::uint32_t m_count = 0;
    int m_sounding = 0;
};

} // namespace tavolim

// The pixel-format descriptor the OpenGL panel fills and hands to its
// platform layer: the same 40-byte layout and flag word as the classic
// desktop descriptor, so the flags' bit values are those the panel's set holds.
#pragma once

#include <cstdint>

namespace tavolim {

struct PixelFormatDescriptor
{
    std::uint16_t size = 0;
    std::uint16_t version = 0;
    std::uint32_t flags = 0;
    std::uint8_t pixelType = 0;
    std::uint8_t colorBits = 0;
    std::uint8_t redBits = 0, redShift = 0, greenBits = 0, greenShift = 0;
    std::uint8_t blueBits = 0, blueShift = 0, alphaBits = 0, alphaShift = 0;
    std::uint8_t accumBits = 0, accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0;
    std::uint8_t accumAlphaBits = 0;
    std::uint8_t depthBits = 0;
    std::uint8_t stencilBits = 0;
    std::uint8_t auxBuffers = 0;
    std::uint8_t layerType = 0;
    std::uint8_t reserved = 0;
    std::uint32_t layerMask = 0;
    std::uint32_t visibleMask = 0;
    std::uint32_t damageMask = 0;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

namespace pfd {
inline constexpr std::uint32_t DoubleBuffer = 0x1;
inline constexpr std::uint32_t Stereo = 0x2;
inline constexpr std::uint32_t DrawToWindow = 0x4;
inline constexpr std::uint32_t SupportOpenGL = 0x20;
inline constexpr std::uint8_t TypeRgba = 0;
inline constexpr std::uint8_t TypeColorIndex = 1;
} // namespace pfd

} // namespace tavolim

#pragma once

// A keyboard accelerator table as a resource script holds it: each entry a key with its
// modifiers and the command it sends.

#include <cstdint>
#include <vector>

#include "framework/command_ids.h"

namespace framework {

// Modifier flags of an entry; keys are virtual-key codes ('A' to 'Z' for letters).
inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FCONTROL = 0x08;
inline constexpr std::uint8_t FALT = 0x10;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_F10 = 0x79;

struct AcceleratorEntry {
    std::uint8_t fVirt = FVIRTKEY;
    std::uint16_t key = 0;
    CommandId cmd = 0;
};

struct AcceleratorResource {
    std::vector<AcceleratorEntry> entries;
};

}  // namespace framework

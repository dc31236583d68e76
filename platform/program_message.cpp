/*
 * Turns a message into four 32-bit words and back, byte by byte, so the host's own byte order does
 * not matter.
 */
#include "platform/program_message.h"

namespace platform {
namespace {

constexpr uint32_t magic = 0x4B564D53; // the bytes "SMVK" on the wire
constexpr uint32_t version = 1;

void Put(uint8_t* out, uint32_t value)
{
    // Lowest byte first: 0x10001 goes out as 01 00 01 00.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get(const uint8_t* in)
{
    uint32_t value = 0;
    // Widened before the shift, as a byte promoted to int could overflow at 24.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

} // namespace

std::array<uint8_t, programMessageSize> EncodeProgramMessage(const ProgramMessage& message)
{
    std::array<uint8_t, programMessageSize> bytes {};
    Put(&bytes[0], magic);
    Put(&bytes[4], version);
    Put(&bytes[8], message.id);
    Put(&bytes[12], static_cast<uint32_t>(message.senderPid));
    return bytes;
}

std::optional<ProgramMessage> DecodeProgramMessage(const uint8_t* data, std::size_t size)
{
    // The size is tested before Get reads, so a short buffer is not overrun.
    if (data == nullptr || size != programMessageSize || Get(&data[0]) != magic || Get(&data[4]) != version)
        return std::nullopt;
    return ProgramMessage { Get(&data[8]), static_cast<int32_t>(Get(&data[12])) };
}

} // namespace platform

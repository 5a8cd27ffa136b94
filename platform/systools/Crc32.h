// CRC-32 of the reflected form (polynomial 0x04C11DB7, least significant bit first).
#pragma once

#include "platform/rtl/Types.h"

#include <cstddef>

// Runs the register from Start over the bytes, one table step a byte, with no inversion before
// or after: a caller that wants the customary check value starts at 0xFFFFFFFF and inverts the
// result itself. The result of one call may be the start of the next over the following bytes.
Cardinal Crc32(const void* Data, size_t Size, Cardinal Start);

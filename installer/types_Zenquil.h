// Shared enumerations of the installer library.
#pragma once

#include "platform/rtl/Types.h"

// How an existing target file is treated when a file of that name is extracted over it.
enum TOverwriteType : Byte { owAlways, owNever, owVersion, owDate, owVersionDate, owAsk };

// The development environments whose library folders can be located; the order is the stored one.
enum TBorlandEnvironment : Byte {
    beDelphi3,
    beCBuilder3,
    beDelphi4,
    beDelphi5,
    beDelphi6,
    beDelphi7,
    beCBuilder4,
    beCBuilder5,
    beCBuilder6
};

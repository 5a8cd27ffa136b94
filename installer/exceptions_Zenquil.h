// The installer library's exception hierarchy; the message text carries everything.
#pragma once

#include "platform/rtl/Exception.h"

class ECustomZenquilAbnormal : public Exception {
public:
    using Exception::Exception;
};

class EZenquilAbnormal : public ECustomZenquilAbnormal {
public:
    using ECustomZenquilAbnormal::ECustomZenquilAbnormal;
};

class EZqilCompress : public EZenquilAbnormal {
public:
    using EZenquilAbnormal::EZenquilAbnormal;
};

// "The disk is full"
class EzcDiskFull : public EZqilCompress {
public:
    EzcDiskFull() : EZqilCompress("The disk is full") {}
};

// "Operation aborted by user"
class EzcAborted : public EZqilCompress {
public:
    EzcAborted() : EZqilCompress("Operation aborted by user") {}
};

class EAPIRoutines : public EZenquilAbnormal {
public:
    using EZenquilAbnormal::EZenquilAbnormal;
};

/*
 * Assign lets the source do the copying through AssignTo, whose default raises, so a pair of
 * classes neither side handles ends in EConvertError.
 */
#include "platform/rtl/Persistent.h"

void TPersistent::Assign(TPersistent* source) {
    if (source) {
        source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) {
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + (dest ? dest->ClassName() : "nil"));
}

void TPersistent::DefineProperties(TFiler&) {}

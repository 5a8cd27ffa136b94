// The binary form-data format of the class library:
//   form       = signature "PXF1", component
//   component  = string class name, string name, properties, components, end
//   properties = { string property name, value }, empty name
//   components = { component }, empty class name
//   value      = type byte (TValueType), then: vaInt Integer | vaString string | vaIdent string
//                | vaSet Integer count, strings | vaBinary Integer byte count, bytes
//                | vaCollection Integer item count, { properties } | vaFalse | vaTrue
//   string     = Integer byte count, bytes; every Integer is 32-bit little-endian.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

constexpr char FormSignature[4] = {'P', 'X', 'F', '1'};

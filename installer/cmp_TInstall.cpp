/*
 * Defines the main install pointer, which starts out as nil.
 */
#include "installer/cmp_TInstall.h"

TInstall* MainInstall = nullptr;

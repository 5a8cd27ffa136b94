/*
 * Defines three shared integers and sets them to 0 at start-up.
 */
#include "setup/dInitVars.h"

Integer InitVar1, InitVar2, InitVar3;

namespace dInitVars {

void Initialize() {
    InitVar1 = 0;
    InitVar2 = 0;
    InitVar3 = 0;
}

} // namespace dInitVars

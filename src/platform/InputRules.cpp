#include "InputRules.h"

#include "ButtonMnemonics.h"
#include "FieldEntry.h"
#include "HeldKeys.h"

namespace InputRules {

// Installed in the reverse of the order in which they meet a key.
void instala()
{
    FieldEntry::instala();
    ButtonMnemonics::instala();
    HeldKeys::instala();
}

}

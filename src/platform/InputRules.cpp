#include "InputRules.h"

#include "ButtonMnemonics.h"
#include "FieldEntry.h"
#include "HeldKeys.h"
#include "MenuBarKeys.h"

namespace InputRules {

// Installed in the reverse of the order in which they meet a key.
void instala()
{
    FieldEntry::instala();
    MenuBarKeys::instala();
    ButtonMnemonics::instala();
    HeldKeys::instala();
}

}

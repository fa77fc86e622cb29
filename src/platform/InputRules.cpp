#include "InputRules.h"

#include "Activation.h"
#include "ButtonMnemonics.h"
#include "FieldEntry.h"
#include "HeldKeys.h"

namespace InputRules {

void instala()
{
    FieldEntry::instala();
    ButtonMnemonics::instala();
    HeldKeys::instala();
    Activation::instala();
}

}

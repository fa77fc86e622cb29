#include "InputRules.h"

#include "ButtonMnemonics.h"
#include "FieldEntry.h"

namespace InputRules {

void instala()
{
    FieldEntry::instala();
    ButtonMnemonics::instala();
}

}

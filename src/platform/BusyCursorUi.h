#pragma once

// The busy pointer of BusyCursor as the application's wait cursor.
namespace BusyCursorUi {
void instala();
}

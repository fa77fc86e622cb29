#pragma once

// Sums over a declaration's tables and the flags of the fiscal parameters:
// what the record lists' legal limits and the verification share.
namespace LimLegal {
}

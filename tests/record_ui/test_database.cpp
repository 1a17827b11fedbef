// The register tests' record type, register and two-register database, shared with
// the tests of the windows and commands over them.
#include "tests/storage/change_test_support.cpp"
#include "tests/storage/reg_test_types.cpp"

// The register tests' record type and register, shared with the field window tests.
#include "tests/storage/reg_test_types.cpp"

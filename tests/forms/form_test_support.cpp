#include "tests/forms/form_test_support.h"

// The test template has a class of its own, as every template class has: the field
// dictionary tells the templates' styles apart by their classes.
IMPLEMENT_DYNAMIC(CTestCertificateTemplate, CDocFormTemplate)

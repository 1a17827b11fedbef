/*
 * Checks that ExactTypeCast to CCircle returns the same pointer as dynamic_cast for a CCircle, a
 * subclass object, a sibling class and null, so a CWheel is accepted despite the word "exact".
 */
#include "foundation/exact_type_cast.h"

#include <gtest/gtest.h>

namespace {

struct CShape {
    virtual ~CShape() = default;
};
struct CCircle : CShape {};
struct CWheel : CCircle {};
struct CSquare : CShape {};

} // namespace

TEST(ExactTypeCast, AnswersAsDynamicCastForEveryKindOfObject)
{
    const CCircle circle;
    const CWheel wheel;
    const CSquare square;
    struct {
        const char* pszWhat;
        const CShape* pShape;
    } cases[] = {{"exactly the class", &circle}, {"a subclass", &wheel}, {"another class", &square}, {"null", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(ExactTypeCast<CCircle>(c.pShape), dynamic_cast<const CCircle*>(c.pShape)) << c.pszWhat;
}

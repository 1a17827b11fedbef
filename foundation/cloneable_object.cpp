/*
 * Gives default answers, a null clone and inequality, until a class overrides them.
 */
#include "foundation/cloneable_object.h"

IMPLEMENT_DYNAMIC(CCloneableObject, CObject)

CCloneableObject* CCloneableObject::Clone() const { return nullptr; }

BOOL CCloneableObject::IsEqual(const CCloneableObject*) const { return FALSE; }

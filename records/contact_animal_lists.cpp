#include "records/contact_animal_lists.h"

namespace {

CContactAnimalLists* s_pInstalled = nullptr;

} // namespace

void InstallContactAnimalLists(CContactAnimalLists* pLists) { s_pInstalled = pLists; }

CContactAnimalLists& GetContactAnimalLists()
{
    static CContactAnimalLists standIn;
    return s_pInstalled != nullptr ? *s_pInstalled : standIn;
}

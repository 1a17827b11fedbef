#include "interchange/opsx_address_composer.h"

#include "interchange/compose_address.h"

COpsxAddressComposer::COpsxAddressComposer(BOOL bAlwaysShowCountry, const CString& strHomeCountry)
    : m_bAlwaysShowCountry(bAlwaysShowCountry), m_strHomeCountry(strHomeCountry)
{}

void COpsxAddressComposer::ComposeImportedAddress(const CString (&parts)[6], const CString& strCountry,
                                                  CString& strAddress, CString& strOutCountry) const
{
    ComposeAddress(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], strCountry, m_bAlwaysShowCountry,
                   m_strHomeCountry, strAddress, strOutCountry);
}

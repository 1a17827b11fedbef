// The toolkit's static control.
#pragma once

#include "platform/gui/static_ctrl.h"

class CMyStatic : public CStatic {
    DECLARE_DYNAMIC(CMyStatic)
public:
    CMyStatic() : m_bAutoDelete(FALSE) {}
    // Set TRUE just for objects made with new, since PostNcDestroy deletes them.
    BOOL m_bAutoDelete;

protected:
    void PostNcDestroy() override;
};

#include "app/dummy_view.h"

IMPLEMENT_DYNCREATE(CDummyView1, CView)

void CDummyView1::OnDraw(CDC*) {}

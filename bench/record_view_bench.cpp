// The record view over a breeders' database of 100,000 animals: switching the index and
// repainting the list, and one keystroke in the find box up to the repainted list.
#include "app/reg_view.h"
#include "document/kn_doc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "records/record_types.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/ui_globals.h"
// The generator that the benchmarks share.
#include "tests/records/breeding_database.cpp"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>


#include <memory>

namespace {

CKnDoc& Database()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (!s_pDoc) {
        s_pDoc = NewEmptyDatabase();
        // owned here: closing the window with its view must not delete it
        s_pDoc->m_bAutoDelete = FALSE;
        GenerateBreedingDatabase(*s_pDoc);
        s_pDoc->SetModifiedFlag(FALSE);
    }
    return *s_pDoc;
}

// The record view in a window of the main window's usual size, shown and painted.
CRegView& View()
{
    static CRegView* s_pView = nullptr;
    if (s_pView == nullptr) {
        CKnDoc& doc = Database();
        auto* host = new CFrameWnd;
        host->Create(nullptr, "Records");
        host->MoveWindow(0, 0, 1200, 700);
        host->ShowWindow(SW_SHOW);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        s_pView = new CRegView;
        s_pView->SetRegister(&doc.GetAnimals());
        s_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1180, 640), host, AFX_IDW_PANE_FIRST,
                        &context);
        s_pView->OnInitialUpdate();
        AfxPumpUntilIdle();
        s_pView->m_wndList.UpdateWindow();
    }
    return *s_pView;
}

void BM_SwitchIndexAndRepaint(benchmark::State& state)
{
    CRegView& view = View();
    CReg& animals = Database().GetAnimals();
    const char* names[] = {"", "bydob"};
    int n = 0;
    for (auto _ : state) {
        animals.SetCurrentIndexName(names[n]);
        n = 1 - n;
        view.OnUpdate(nullptr, 1, nullptr);
        view.m_wndList.UpdateWindow();
    }
    state.counters["rows"] = view.m_wndList.GetItemCount();
}
BENCHMARK(BM_SwitchIndexAndRepaint)->Unit(benchmark::kMillisecond);

void BM_FindBoxKeystrokeToRepaintedList(benchmark::State& state)
{
    CRegView& view = View();
    CReg& animals = Database().GetAnimals();
    animals.SetCurrentIndexName("");
    view.OnUpdate(nullptr, 1, nullptr);
    // The typed letters of a name in the middle of the list, one more each time.
    const CString name = animals.GetFieldText(view.GetCurrentIndex()->GetEntNo(50000), a_str_name);
    // Text set here reaches the view as typed text does.
    view.m_findBox.m_bNotifyOnSetText = TRUE;
    int typed = 0;
    for (auto _ : state) {
        typed = typed >= std::min(name.GetLength(), 8) ? 1 : typed + 1;
        view.m_findBox.SetWindowText(name.Left(typed));
        // The search the change posted runs, then the list repaints; the idle pass
        // comes after that.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
        view.m_wndList.UpdateWindow();
    }
    state.SetLabel(LPCTSTR(name));
}
BENCHMARK(BM_FindBoxKeystrokeToRepaintedList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    return bench.Run();
}

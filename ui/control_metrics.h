// Sizes and margins of standard controls in the current dialog font,
// measured once per run from a hidden dialog, for code that lays controls
// out at run time.
#pragma once

#include "ui/my_dialog.h"

#define IDD_DISCOVER_CONTROL_METRICS 515

class CDiscoverControlMetricsDlg : public CMyDialog {
public:
    CDiscoverControlMetricsDlg() : CMyDialog(IDD_DISCOVER_CONTROL_METRICS, nullptr) {}
    BOOL OnInitDialog() override;
};

struct CControlMetrics {
    CSize checkBoxSize;
    int checkBoxGap = 0;
    int groupBoxLeft = 0, groupBoxTop = 0, groupBoxRight = 0, groupBoxBottom = 0;
    int tabFrameLeft = 0, tabFrameTop = 0;
    CSize tabFrameSums;
    CSize okTextSize;
    BOOL measured = FALSE;
};
const CControlMetrics& GetControlMetrics();
// How many times the hidden dialog ran (once per run at most).
int GetControlMetricsDialogRuns();

void DiscoverControlMetricsOnce();
CSize GetCheckBoxSize();
int GetCheckBoxGap();
int GetGroupBoxMarginLeft();
int GetGroupBoxMarginTop();
int GetGroupBoxMarginRight();
int GetGroupBoxMarginBottom();
// The tab control's left frame, its top frame with the tab row, and the
// sums of both horizontal and both vertical frames.
int GetDiscoveredMetricA();
int GetDiscoveredMetricB();
CSize GetDiscoveredSize();
CSize GetOkTextSize();

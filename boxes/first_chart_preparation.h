// The first pedigree chart of a process made ready ahead of it: once the main window
// shows, the program's idle pass lays out and draws an 8-generation chart of the
// database's newest animal on a small bitmap at the printers' 600 dpi, a step at a
// time; makes the fresh memory that the records of another animal's ancestors will be
// read into resident; then draws the common characters in each font the chart drew
// with, a font a step: another animal's names are drawn in the same fonts, mostly in
// letters the first chart did not use. The first chart a user prints then finds the
// code, the memory and the glyphs of the chart's styles that such a chart needs
// already at hand. Nothing is kept that a chart reads: every chart comes out the same
// with or without it.
#pragma once

#include "platform/core/afx.h"

#include <memory>

class CRectAncBox;
class CReg;
class CSampleCanvas;

class CFirstChartPreparation {
public:
    // The chart of the animal whose record it is, in the register.
    CFirstChartPreparation(CReg* pAnimals, DWORD nRecord);
    ~CFirstChartPreparation();
    CFirstChartPreparation(const CFirstChartPreparation&) = delete;
    CFirstChartPreparation& operator=(const CFirstChartPreparation&) = delete;

    // Takes the next step (the ancestors found, the chart laid out, the chart drawn, the
    // fresh memory made resident, the common characters in one of its fonts); answers
    // whether any remain.
    BOOL PrepareNext();
    BOOL IsDone() const { return m_nStep >= STEPS + m_nFonts; }
    CReg* GetAnimals() const { return m_pAnimals; }

private:
    static constexpr int STEPS = 4;

    void DrawCommonCharacters(int font);
    void Finish();

    CReg* m_pAnimals;
    DWORD m_nRecord;
    int m_nStep = 0;
    // The fonts the chart drew with, known once it is drawn.
    int m_nFonts = 0;
    std::unique_ptr<CRectAncBox> m_pBox;
    std::unique_ptr<CSampleCanvas> m_pCanvas;
};

// The process's own preparation, a step per call, for the animals of the open database
// (null when none is open); answers whether more remain. It waits while there is no
// animal, and starts again when the animals are another database's than at its last
// step (the register it was given is used only in the call that gives it). Once done it
// costs nothing.
BOOL PrepareFirstChart(CReg* pAnimals);
// Whether the process's preparation is over.
BOOL IsFirstChartPrepared();

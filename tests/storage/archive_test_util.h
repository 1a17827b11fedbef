// Helpers of the storage and field tests: archives over memory, and checks of the
// prompt exceptions that readers raise.
#pragma once

#include "foundation/prompt_exception.h"
#include "platform/core/afx.h"
#include "platform/core/byte_order.h"
#include "platform/core/win_resource.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Outcome of a read: 0 when it succeeded, else the prompt message id (with the code),
// or -1 for an archive exception, -2 for a memory exception, -3 for anything else.
struct ReadOutcome {
    long long id = 0;
    int code = 0;
    CString text;
};

// The outcome of a read that ended with the exception.
inline ReadOutcome OutcomeOf(CException* e)
{
    ReadOutcome out;
    if (auto* pPrompt = dynamic_cast<CPromptException*>(e)) {
        out.id = pPrompt->m_nMessageId;
        out.code = pPrompt->m_nCode;
        AfxGetStringResource(pPrompt->m_nMessageId, out.text);
    } else if (dynamic_cast<CArchiveException*>(e) != nullptr) {
        out.id = -1;
    } else if (dynamic_cast<CMemoryException*>(e) != nullptr) {
        out.id = -2;
    } else {
        out.id = -3;
    }
    return out;
}

inline ReadOutcome TryLoad(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        LoadFromBytes(bytes, read);
    } catch (CException* e) {
        const ReadOutcome out = OutcomeOf(e);
        e->Delete();
        return out;
    }
    return ReadOutcome();
}

// Overwrites a little-endian word or double word of a stored form.
inline void PutWord(Bytes& b, size_t at, WORD v) { WriteLE16(b.data() + at, v); }
inline void PutDWord(Bytes& b, size_t at, DWORD v) { WriteLE32(b.data() + at, v); }

// Feeds every truncation and every single-bit flip of a good block to a reader; the
// reader must end each run with the program's exception or a sound result, never with
// a crash or a memory failure. Long blocks are sampled beyond their first 64 bytes.
// The reader here takes the bytes whole and answers how its read ended.
inline void SweepDamageOfBytes(const Bytes& good, const std::function<ReadOutcome(const Bytes&)>& read,
                               const std::function<void(const ReadOutcome&)>& after = nullptr)
{
    auto run = [&](const Bytes& bytes) {
        const ReadOutcome r = read(bytes);
        EXPECT_TRUE(r.id != -2 && r.id != -3) << "unexpected exception kind " << r.id;
        if (after)
            after(r);
    };
    const size_t nStep = good.size() > 512 ? 97 : 1;
    for (size_t n = 0; n < good.size(); n += (n < 64 ? 1 : nStep))
        run(Bytes(good.begin(), good.begin() + long(n)));
    for (size_t at = 0; at < good.size(); at += (at < 64 ? 1 : nStep)) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes bytes = good;
            bytes[at] ^= BYTE(1 << bit);
            run(bytes);
        }
    }
}

inline void SweepDamage(const Bytes& good, const std::function<void(CArchive&)>& read,
                        const std::function<void(const ReadOutcome&)>& after = nullptr)
{
    SweepDamageOfBytes(
        good, [&](const Bytes& bytes) { return TryLoad(bytes, read); }, after);
}

#include "interchange/opsx_read_ahead.h"

#include <pthread.h>

#include <system_error>
#include <utility>

COpsxReadAhead::COpsxReadAhead(std::unique_ptr<COpsxReader> pReader, size_t nCapacity)
    : m_pReader(std::move(pReader)), m_nCapacity(nCapacity), m_nFileBytes(m_pReader->GetFileBytes())
{
    m_pReader->SetStopFlag(&m_bStopping);
    if (m_nCapacity == 0)
        return;
    try {
        m_thread = std::thread(&COpsxReadAhead::ReadAhead, this);
    } catch (const std::system_error&) {
        // Without a thread to be had the records are read as they are asked for.
    }
}

COpsxReadAhead::~COpsxReadAhead() { Stop(); }

COpsxReadAhead::Answer COpsxReadAhead::ReadAnswer()
{
    Answer answer;
    try {
        answer.nResult = m_pReader->ReadNext(answer.strError);
        if (answer.nResult == COpsxReader::READ_RECORD)
            answer.pRecord = m_pReader->TakeRecord(&answer.findings);
    } catch (...) {
        answer.pException = std::current_exception();
    }
    answer.nLineNumber = m_pReader->GetLineNumber();
    answer.nBytesRead = m_pReader->GetBytesRead();
    return answer;
}

void COpsxReadAhead::ReadAhead()
{
    // Named so that it can be told apart (tests count it).
    ::pthread_setname_np(::pthread_self(), THREAD_NAME);
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(m_lock);
            if (m_answers.size() >= m_nCapacity) {
                // A full queue waits until it is half empty, so that the two threads
                // wake each other once per half a queue rather than once per record.
                m_bRoomWanted = true;
                m_roomReady.wait(hold, [this] { return m_bStopping || m_answers.size() <= m_nCapacity / 2; });
            }
            if (m_bStopping)
                return;
        }
        Answer answer = ReadAnswer();
        const bool bLast = answer.nResult == COpsxReader::READ_END || answer.pException != nullptr;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_answers.push_back(std::move(answer));
            m_bReaderDone = bLast;
        }
        m_answerReady.notify_one();
        if (bLast)
            return;
    }
}

COpsxReader::EResult COpsxReadAhead::ReadNext(CString& strError)
{
    strError.Empty();
    m_current.pRecord.reset();
    Answer next;
    if (!m_thread.joinable()) {
        if (m_bStopping)
            return m_current.nResult = COpsxReader::READ_END;
        next = ReadAnswer();
    } else {
        std::unique_lock<std::mutex> hold(m_lock);
        m_answerReady.wait(hold, [this] { return !m_answers.empty() || m_bReaderDone; });
        // The last answer was given: the reader answers the end from there on.
        if (m_answers.empty())
            return m_current.nResult = COpsxReader::READ_END;
        next = std::move(m_answers.front());
        m_answers.pop_front();
        if (m_bRoomWanted && m_answers.size() <= m_nCapacity / 2) {
            m_bRoomWanted = false;
            hold.unlock();
            m_roomReady.notify_one();
        }
    }
    m_current = std::move(next);
    if (m_current.pException != nullptr) {
        m_current.nResult = COpsxReader::READ_END;
        std::rethrow_exception(std::exchange(m_current.pException, nullptr));
    }
    strError = m_current.strError;
    return m_current.nResult;
}

std::unique_ptr<CImportOPSXCachedRecord> COpsxReadAhead::TakeRecord(COpsxRecordFindings* pFindings)
{
    if (pFindings != nullptr)
        *pFindings = std::move(m_current.findings);
    return std::move(m_current.pRecord);
}

void COpsxReadAhead::Stop()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_bStopping = true;
    }
    m_roomReady.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_answers.clear();
        m_bReaderDone = true;
    }
    m_current.pRecord.reset();
    m_pReader->Close();
}

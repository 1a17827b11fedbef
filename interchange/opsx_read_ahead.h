// COpsxReadAhead: the records of an interchange (OPSX) file read on a thread of its own,
// ahead of the import that adds them, and handed over in the order and with the outcome
// that reading them one by one gives. Parsing the file and making the records' values is
// a good part of an import; the engine adds the records read before meanwhile.
//
// The thread runs only while the reader is open here: Stop (and the destructor) end it
// and wait for it, so none outlives the import run that made it. It uses the reader, the
// registers' configuration (field tables, value classes, the fields kept tokenised), the
// run's address choices and the program's fixed texts (date and currency patterns,
// titles); it reads no record, index or suggestion list, nothing an import changes, and
// takes no lock but the queue's and the allocator's. A capacity of 0 reads on the calling thread, in each ReadNext.
#pragma once

#include "fields/import_opsx_cached_record.h"
#include "interchange/opsx_reader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class COpsxReadAhead {
public:
    // Records read ahead at most: enough to keep either side from waiting on the other
    // for long, few enough that their values take little room.
    static constexpr size_t DEFAULT_CAPACITY = 256;
    // The reading thread's name.
    static constexpr const char* THREAD_NAME = "opsx-read-ahead";

    // Takes over the open reader and starts reading (with a thread when nCapacity > 0).
    explicit COpsxReadAhead(std::unique_ptr<COpsxReader> pReader, size_t nCapacity = DEFAULT_CAPACITY);
    ~COpsxReadAhead();
    COpsxReadAhead(const COpsxReadAhead&) = delete;
    COpsxReadAhead& operator=(const COpsxReadAhead&) = delete;

    // The register a record belongs to (the document's, which the reading does not change).
    CReg* GetRegister(const CImportOPSXCachedRecord& record) const { return m_pReader->GetRegister(record); }

    // What COpsxReader::ReadNext answers at this point of the file, with the record in
    // TakeRecord. An exception the reading raised is raised here, after the records
    // read before it. After Stop, READ_END.
    COpsxReader::EResult ReadNext(CString& strError);
    // The record, with what its reading found when pFindings is given.
    std::unique_ptr<CImportOPSXCachedRecord> TakeRecord(COpsxRecordFindings* pFindings = nullptr);

    // The reader's line and bytes read as they were when the last ReadNext's answer was
    // read (the record handed over, not the reading ahead).
    int GetLineNumber() const { return m_current.nLineNumber; }
    ULONGLONG GetBytesRead() const { return m_current.nBytesRead; }
    // The size of the file read (0 for bytes given).
    ULONGLONG GetFileBytes() const { return m_nFileBytes; }

    // Ends the reading, waits for the thread and closes the reader.
    void Stop();

private:
    // One answer of the reader, with the record it gave and where it had come to.
    struct Answer {
        COpsxReader::EResult nResult = COpsxReader::READ_END;
        CString strError;
        std::unique_ptr<CImportOPSXCachedRecord> pRecord;
        COpsxRecordFindings findings;
        std::exception_ptr pException;
        int nLineNumber = 1;
        ULONGLONG nBytesRead = 0;
    };

    // Asks the reader for its next answer (the reading thread, or the caller's without one).
    Answer ReadAnswer();
    void ReadAhead();

    std::unique_ptr<COpsxReader> m_pReader;
    const size_t m_nCapacity;
    // Taken as the reading starts: the reader is the thread's from then on.
    const ULONGLONG m_nFileBytes;
    Answer m_current;

    // Set (under the lock) by Stop; the reader looks at it between chunks of the file.
    std::atomic<bool> m_bStopping = false;
    std::mutex m_lock;
    std::condition_variable m_answerReady;
    std::condition_variable m_roomReady;
    std::deque<Answer> m_answers;
    // The thread has given its last answer (the end or an exception), or was stopped.
    bool m_bReaderDone = false;
    // The thread waits for room in the queue.
    bool m_bRoomWanted = false;
    std::thread m_thread;
};

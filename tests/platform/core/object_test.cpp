/*
 * Exercises runtime class lookup and creation by name, and exceptions that travel as pointers,
 * from the throw helpers through plain catch blocks and the TRY/CATCH macros. Two small classes,
 * one dynamic and one also creatable, serve as subjects for the lookup. A plain catch block here
 * has to call Delete itself, and the report hook is shared state that its test puts back.
 */
#include "platform/core/exception.h"
#include "platform/core/object.h"
#include "tests/support/sanitizers.h"

#include <gtest/gtest.h>

namespace {

class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
};

class CTestCircle : public CTestShape {
    DECLARE_DYNCREATE(CTestCircle)
public:
    // The non-zero default lets the test see that creation by name ran the constructor.
    int m_radius = 5;
};

} // namespace

IMPLEMENT_DYNAMIC(CTestShape, CObject)
IMPLEMENT_DYNCREATE(CTestCircle, CTestShape)

namespace {

TEST(RuntimeClass, KindAndCreationByName)
{
    CTestCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CTestShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CTestCircle");

    EXPECT_EQ(CRuntimeClass::FromName("CTestCircle"), RUNTIME_CLASS(CTestCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // The object comes from the heap and belongs to the caller, hence the delete below.
    CObject* made = CRuntimeClass::CreateObject("CTestCircle");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTestCircle)));
    EXPECT_EQ(static_cast<CTestCircle*>(made)->m_radius, 5);
    delete made;
    // A class without DYNCREATE cannot be made by name.
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->CreateObject(), nullptr);
    // The platform's own classes are registered too.
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
}

TEST(Exceptions, ThrownAsPointersAndDeleted)
{
    try {
        AfxThrowFileException(CFileException::fileNotFound, ENOENT, "data.db");
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(fe->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(fe->m_strFileName, "data.db");
        EXPECT_EQ(e->GetMessageText(), "data.db was not found.");
        e->Delete();
    }
    // The memory exception is shared and survives Delete.
    for (int i = 0; i < 2; ++i) {
        try {
            AfxThrowMemoryException();
        } catch (CException* e) {
            EXPECT_EQ(e->GetMessageText(), "Out of memory.");
            e->Delete();
        }
    }
}

TEST(Exceptions, ErrnoMapping)
{
    const struct {
        int err;
        int cause;
    } rows[] = {
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {ENOSPC, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENOTDIR, CFileException::badPath},
        {EIO, CFileException::hardIO},
        {0, CFileException::none},
        {EPROTO, CFileException::genericException},
    };
    // EPROTO stands for an error without a cause of its own, which falls to genericException,
    // while 0 maps to none.
    for (const auto& r : rows)
        EXPECT_EQ(CFileException::OsErrorToException(r.err), r.cause) << r.err;
}

int g_reported = 0;
int CountingHook(LPCTSTR, UINT)
{
    // ReportError is expected to hand this answer back, which shows that the hook was asked.
    ++g_reported;
    return IDCANCEL;
}

TEST(Exceptions, TryCatchMacrosAndReportHook)
{
    AfxReportErrorHook old = AfxSetReportErrorHook(CountingHook);
    int caught = 0;
    // The inner block throws an archive exception, so the CFileException handler is passed over
    // and AND_CATCH takes it. THROW_LAST sends the same exception on to the outer CATCH_ALL, which
    // brings caught to 2.
    TRY{TRY{AfxThrowArchiveException(CArchiveException::badSchema, "x.db");
}
CATCH(CFileException, e) { ADD_FAILURE() << "wrong handler"; }
AND_CATCH(CArchiveException, e)
{
    EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
    ++caught;
    THROW_LAST();
}
END_CATCH
} // namespace
CATCH_ALL(e)
{
    ++caught;
    EXPECT_EQ(e->ReportError(), IDCANCEL);
}
END_CATCH_ALL
EXPECT_EQ(caught, 2);
EXPECT_EQ(g_reported, 1);
// The checks above are EXPECT, which do not return on failure, so the earlier hook is still
// restored.
AfxSetReportErrorHook(old);
}

} // namespace

namespace {

TEST(Exceptions, OutOfMemoryRaisesTheMemoryException)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer ends the program on an allocation of 2^60 bytes instead of failing it";
    volatile std::size_t huge = std::size_t(1) << 60;
    // The failed new must throw a CException pointer; a std::bad_alloc would not match this
    // handler and would fail the test.
    try {
        // kept in a volatile so that the optimiser cannot leave the allocation out
        char* volatile p = new char[huge];
        delete[] p;
        FAIL() << "allocation of 2^60 bytes succeeded";
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        e->Delete();
    }
}

} // namespace

// CFixedStringBuffer<N>: a text buffer that keeps up to N characters in the
// object itself (on the stack when it is a local) and moves to a heap block
// only for longer texts. Growth doubles, so appending character by character
// stays linear. Used for term expansion, mark-up building and codecs.
#pragma once

#include "platform/core/core.h"

#include <cstdlib>
#include <cstring>

template <int N>
class CFixedStringBuffer {
public:
    CFixedStringBuffer() { m_szInline[0] = '\0'; }

    CFixedStringBuffer(const char* psz)
    {
        m_szInline[0] = '\0';
        Assign(psz, psz != nullptr ? static_cast<int>(strlen(psz)) : 0);
    }

    CFixedStringBuffer(const char* psz, int n)
    {
        m_szInline[0] = '\0';
        if (psz != nullptr && n > 0)
            Assign(psz, n);
    }

    // Copies the text; a long text gets a heap block of twice its length.
    CFixedStringBuffer(const CFixedStringBuffer& other)
    {
        m_szInline[0] = '\0';
        int n = other.m_nLength;
        if (n > N)
            memcpy(AllocLength(n), other.GetText(), static_cast<size_t>(n));
        else
            Assign(other.GetText(), n);
    }

    ~CFixedStringBuffer() { FreeHeap(); }

    void Empty()
    {
        FreeHeap();
        m_nLength = 0;
        m_nCapacity = N;
        m_szInline[0] = '\0';
    }

    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    BOOL IsOnHeap() const { return m_pHeap != nullptr; }
    const char* GetText() const { return m_pHeap != nullptr ? m_pHeap : m_szInline; }
    operator const char*() const { return GetText(); }

    // Sets the length to n keeping the first min(old length, n) characters.
    char* SetLength(int n)
    {
        if (n < 0)
            n = 0;
        if (n <= N) {
            if (m_pHeap != nullptr) {
                int keep = n < m_nLength ? n : m_nLength;
                memcpy(m_szInline, m_pHeap, static_cast<size_t>(keep));
                free(m_pHeap);
                m_pHeap = nullptr;
            }
            m_nCapacity = N;
            m_nLength = n;
            m_szInline[n] = '\0';
            return m_szInline;
        }
        if (m_pHeap == nullptr) {
            char* p = AllocBlock(2 * n);
            memcpy(p, m_szInline, static_cast<size_t>(m_nLength));
            m_pHeap = p;
            m_nCapacity = 2 * n;
        } else if (m_nCapacity < n) {
            int cap = 2 * n;
            if (N != 100 && cap < 10000)
                cap = 10000;
            char* p = static_cast<char*>(realloc(m_pHeap, static_cast<size_t>(cap) + 1));
            if (p == nullptr)
                AfxThrowMemoryException();
            m_pHeap = p;
            m_nCapacity = cap;
        }
        m_nLength = n;
        m_pHeap[n] = '\0';
        return m_pHeap;
    }

    // Sets the length without keeping the old text (only after the heap
    // block has been freed).
    char* AllocLength(int n)
    {
        if (n < 0)
            n = 0;
        FreeHeap();
        if (n <= N) {
            m_nCapacity = N;
            m_nLength = n;
            m_szInline[n] = '\0';
            return m_szInline;
        }
        m_pHeap = AllocBlock(2 * n);
        m_nCapacity = 2 * n;
        m_nLength = n;
        m_pHeap[n] = '\0';
        return m_pHeap;
    }

    char* GetBuffer(int n)
    {
        if (m_nLength < n)
            SetLength(n);
        return m_pHeap != nullptr ? m_pHeap : m_szInline;
    }

    CFixedStringBuffer& operator=(const char* psz)
    {
        if (psz == GetText())
            return *this;
        if (Holds(psz)) {
            // A part of this buffer's own text: copy it out first.
            CFixedStringBuffer copy(psz);
            return operator=(copy.GetText());
        }
        FreeHeap();
        m_nLength = 0;
        m_nCapacity = N;
        m_szInline[0] = '\0';
        Assign(psz, psz != nullptr ? static_cast<int>(strlen(psz)) : 0);
        return *this;
    }

    CFixedStringBuffer& operator=(const CString& str)
    {
        FreeHeap();
        m_nLength = 0;
        m_nCapacity = N;
        m_szInline[0] = '\0';
        Assign(static_cast<const char*>(str), str.GetLength());
        return *this;
    }

    CFixedStringBuffer& operator=(char ch)
    {
        FreeHeap();
        m_nCapacity = N;
        m_nLength = ch != '\0' ? 1 : 0;
        m_szInline[0] = ch;
        m_szInline[1] = '\0';
        return *this;
    }

    template <int M>
    CFixedStringBuffer& operator=(const CFixedStringBuffer<M>& other)
    {
        if (static_cast<const void*>(&other) == static_cast<const void*>(this))
            return *this;
        FreeHeap();
        m_nLength = 0;
        m_nCapacity = N;
        m_szInline[0] = '\0';
        Assign(other.GetText(), other.GetLength());
        return *this;
    }

    CFixedStringBuffer& operator=(const CFixedStringBuffer& other) { return operator=<N>(other); }

    void Append(const char* psz)
    {
        if (psz != nullptr && *psz != '\0')
            Append(psz, static_cast<int>(strlen(psz)));
    }
    void Append(const CString& str) { Append(static_cast<const char*>(str), str.GetLength()); }
    template <int M>
    void Append(const CFixedStringBuffer<M>& other)
    {
        Append(other.GetText(), other.GetLength());
    }

    void Append(const char* p, int n)
    {
        if (p == nullptr || n <= 0)
            return;
        int old = m_nLength;
        // The source may lie inside this buffer; copy it out of harm's way
        // before the buffer moves.
        if (Holds(p)) {
            CFixedStringBuffer copy(p, n);
            memcpy(SetLength(old + n) + old, copy.GetText(), static_cast<size_t>(n));
            return;
        }
        memcpy(SetLength(old + n) + old, p, static_cast<size_t>(n));
    }

    void AppendChar(char ch)
    {
        int old = m_nLength;
        SetLength(old + 1)[old] = ch;
    }

    CString Left(int n) const
    {
        if (n < 0)
            n = 0;
        if (n > m_nLength)
            n = m_nLength;
        return CString(GetText(), n);
    }

    CString Mid(int i) const
    {
        if (i < 0)
            i = 0;
        if (i > m_nLength)
            i = m_nLength;
        return CString(GetText() + i, m_nLength - i);
    }

private:
    bool Holds(const char* p) const
    {
        const char* text = GetText();
        return p != nullptr && p >= text && p <= text + m_nCapacity;
    }

    void Assign(const char* p, int n)
    {
        if (p == nullptr || n <= 0)
            return;
        n = static_cast<int>(strnlen(p, static_cast<size_t>(n)));
        memcpy(SetLength(n), p, static_cast<size_t>(n));
    }

    static char* AllocBlock(int capacity)
    {
        char* p = static_cast<char*>(malloc(static_cast<size_t>(capacity) + 1));
        if (p == nullptr)
            AfxThrowMemoryException();
        return p;
    }

    void FreeHeap()
    {
        if (m_pHeap != nullptr) {
            free(m_pHeap);
            m_pHeap = nullptr;
        }
    }

    int m_nLength = 0;
    int m_nCapacity = N;
    char m_szInline[N + 1];
    char* m_pHeap = nullptr;
};

// Pairs a string list with a text buffer (mark-up generation of form boxes).
struct CStringArrayWithBuffer {
    CStringArray m_astr;
    CFixedStringBuffer<2000> m_buffer;
};

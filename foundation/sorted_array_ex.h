// CSortedArrayEx: a copyable array kept in the order of its element's
// operator<. New elements are inserted at their place by binary search (in
// front of equal ones); Sort puts an array filled out of order in place by
// quicksort, ranges of at most the cut-off value by insertion.
#pragma once

#include "foundation/array_ex.h"

#include <utility>

template <class TYPE>
class CSortedArrayEx : public CArrayEx<TYPE, const TYPE&> {
public:
    explicit CSortedArrayEx(INT_PTR nCutOff = 64) : m_nCutOff(nCutOff) {}

    // The first position whose element does not come before `element`.
    INT_PTR FindInsertPosition(const TYPE& element) const
    {
        INT_PTR nLow = 0;
        INT_PTR nHigh = this->GetSize();
        while (nLow < nHigh) {
            const INT_PTR nMiddle = nLow + (nHigh - nLow) / 2;
            if (this->GetAt(nMiddle) < element)
                nLow = nMiddle + 1;
            else
                nHigh = nMiddle;
        }
        return nLow;
    }
    // Inserts at the element's place; answers the position.
    INT_PTR AddSorted(const TYPE& element)
    {
        const INT_PTR nPosition = FindInsertPosition(element);
        if (nPosition == this->GetSize())
            this->Add(element);
        else
            this->InsertAt(nPosition, element);
        return nPosition;
    }
    // The position of an element equal to `element`, else -1.
    INT_PTR FindSorted(const TYPE& element) const
    {
        const INT_PTR nPosition = FindInsertPosition(element);
        return nPosition < this->GetSize() && this->GetAt(nPosition) == element ? nPosition : -1;
    }
    void Sort()
    {
        if (this->GetSize() > 1)
            SortRange(0, this->GetSize() - 1);
    }

private:
    void SortRange(INT_PTR nFirst, INT_PTR nLast)
    {
        while (nFirst < nLast) {
            if (nLast < nFirst + m_nCutOff) {
                InsertionSort(nFirst, nLast);
                return;
            }
            const INT_PTR nSplit = Partition(nFirst, nLast);
            // The smaller part by recursion, the larger by the loop: the depth stays small.
            if (nSplit - nFirst < nLast - nSplit) {
                SortRange(nFirst, nSplit);
                nFirst = nSplit + 1;
            } else {
                SortRange(nSplit + 1, nLast);
                nLast = nSplit;
            }
        }
    }
    void InsertionSort(INT_PTR nFirst, INT_PTR nLast)
    {
        for (INT_PTR i = nFirst + 1; i <= nLast; ++i) {
            TYPE element = this->GetAt(i);
            INT_PTR j = i;
            for (; j > nFirst && element < this->GetAt(j - 1); --j)
                this->ElementAt(j) = this->GetAt(j - 1);
            this->ElementAt(j) = std::move(element);
        }
    }
    // Hoare's partition around the median of the first, middle and last
    // elements; every element up to the answer does not come after any beyond.
    INT_PTR Partition(INT_PTR nFirst, INT_PTR nLast)
    {
        const INT_PTR nMiddle = nFirst + (nLast - nFirst) / 2;
        if (this->GetAt(nMiddle) < this->GetAt(nFirst))
            std::swap(this->ElementAt(nMiddle), this->ElementAt(nFirst));
        if (this->GetAt(nLast) < this->GetAt(nFirst))
            std::swap(this->ElementAt(nLast), this->ElementAt(nFirst));
        if (this->GetAt(nLast) < this->GetAt(nMiddle))
            std::swap(this->ElementAt(nLast), this->ElementAt(nMiddle));
        const TYPE pivot = this->GetAt(nMiddle);
        INT_PTR i = nFirst - 1;
        INT_PTR j = nLast + 1;
        for (;;) {
            do
                ++i;
            while (this->GetAt(i) < pivot);
            do
                --j;
            while (pivot < this->GetAt(j));
            if (i >= j)
                return j;
            std::swap(this->ElementAt(i), this->ElementAt(j));
        }
    }

    INT_PTR m_nCutOff;
};

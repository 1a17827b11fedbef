#include "platform/gui/image_list_qt.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"

#include <QImage>

#include <map>

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

struct ImageListRec {
    int cx = 16;
    int cy = 15;
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<QImage> images; // ARGB32, premultiplied
    CImageList* perm = nullptr;
    CImageList* temp = nullptr;
};

std::map<uintptr_t, ImageListRec*>& Lists()
{
    static std::map<uintptr_t, ImageListRec*> lists;
    return lists;
}
uintptr_t g_nextList = 0x70000;

ImageListRec* Find(HIMAGELIST h)
{
    auto it = Lists().find(reinterpret_cast<uintptr_t>(h));
    return it == Lists().end() ? nullptr : it->second;
}

// The pixels of a bitmap as a top-down 32-bit image.
QImage ImageOfBitmap(HBITMAP hbm)
{
    BITMAP bm{};
    if (hbm == nullptr || ::GetObject(hbm, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return QImage();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    QImage img(bm.bmWidth, bm.bmHeight, QImage::Format_RGB32);
    HDC dc = ::CreateCompatibleDC(nullptr);
    int lines = ::GetDIBits(dc, hbm, 0, static_cast<UINT>(bm.bmHeight), img.bits(), &bi, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    if (lines <= 0)
        return QImage();
    return img.convertToFormat(QImage::Format_ARGB32);
}

int AddCells(ImageListRec* rec, QImage img, const QImage* mask, COLORREF maskColour, bool useColour)
{
    if (rec == nullptr || img.isNull())
        return -1;
    QRgb key = qRgb(GetRValue(maskColour), GetGValue(maskColour), GetBValue(maskColour));
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const QRgb* m =
            mask != nullptr && y < mask->height() ? reinterpret_cast<const QRgb*>(mask->constScanLine(y)) : nullptr;
        for (int x = 0; x < img.width(); ++x) {
            bool transparent = false;
            if (useColour && (line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                transparent = true;
            // A mask bit that is set (white) leaves the screen showing.
            if (m != nullptr && x < mask->width() && (m[x] & 0xFFFFFF) == 0xFFFFFF)
                transparent = true;
            line[x] = transparent ? 0 : (line[x] | 0xFF000000u);
        }
    }
    int first = static_cast<int>(rec->images.size());
    int cells = std::max(1, img.width() / std::max(1, rec->cx));
    for (int c = 0; c < cells; ++c)
        rec->images.push_back(
            img.copy(c * rec->cx, 0, rec->cx, rec->cy).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return first;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto* rec = new ImageListRec;
    rec->cx = cx;
    rec->cy = cy;
    rec->flags = flags;
    HIMAGELIST h = reinterpret_cast<HIMAGELIST>(g_nextList);
    g_nextList += 4;
    Lists()[reinterpret_cast<uintptr_t>(h)] = rec;
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    ImageListRec* rec = Find(himl);
    if (rec == nullptr)
        return FALSE;
    Lists().erase(reinterpret_cast<uintptr_t>(himl));
    if (rec->perm != nullptr)
        rec->perm->m_hImageList = nullptr;
    delete rec->temp;
    delete rec;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    ImageListRec* rec = Find(himl);
    return rec != nullptr ? static_cast<int>(rec->images.size()) : 0;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    QImage mask = ImageOfBitmap(hbmMask);
    ImageListRec* rec = Find(himl);
    return AddCells(rec, ImageOfBitmap(hbmImage), mask.isNull() ? nullptr : &mask, 0, false);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    ImageListRec* rec = Find(himl);
    return AddCells(rec, ImageOfBitmap(hbmImage), nullptr, crMask, rec != nullptr && (rec->flags & ILC_MASK) != 0);
}

int ImageList_AddIcon(HIMAGELIST himl, HICON)
{
    // Icons are drawn by the drawing layer; a list keeps an empty cell so
    // that indexes stay in step.
    ImageListRec* rec = Find(himl);
    if (rec == nullptr)
        return -1;
    QImage empty(rec->cx, rec->cy, QImage::Format_ARGB32_Premultiplied);
    empty.fill(0);
    rec->images.push_back(empty);
    return static_cast<int>(rec->images.size()) - 1;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    ImageListRec* rec = Find(himl);
    if (rec == nullptr)
        return FALSE;
    if (i == -1) {
        rec->images.clear();
        return TRUE;
    }
    if (i < 0 || i >= static_cast<int>(rec->images.size()))
        return FALSE;
    rec->images.erase(rec->images.begin() + i);
    return TRUE;
}

QImage AfxImageListCell(HIMAGELIST himl, int i)
{
    ImageListRec* rec = Find(himl);
    if (rec == nullptr || i < 0 || i >= static_cast<int>(rec->images.size()))
        return QImage();
    return rec->images[static_cast<size_t>(i)];
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    ImageListRec* rec = Find(himl);
    if (rec == nullptr)
        return FALSE;
    if (cx != nullptr)
        *cx = rec->cx;
    if (cy != nullptr)
        *cy = rec->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    ImageListRec* rec = Find(himl);
    if (rec == nullptr)
        return CLR_NONE;
    COLORREF old = rec->bk;
    rec->bk = clrBk;
    return old;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    ImageListRec* rec = Find(himl);
    if (rec == nullptr || hdcDst == nullptr || i < 0 || i >= static_cast<int>(rec->images.size()))
        return FALSE;
    QImage img = rec->images[static_cast<size_t>(i)];
    if (!(fStyle & ILD_TRANSPARENT) && rec->bk != CLR_NONE) {
        // Drawn normally on the list's background colour.
        QImage back(img.size(), QImage::Format_ARGB32_Premultiplied);
        back.fill(QColor(GetRValue(rec->bk), GetGValue(rec->bk), GetBValue(rec->bk)));
        for (int yy = 0; yy < img.height(); ++yy) {
            auto* b = reinterpret_cast<QRgb*>(back.scanLine(yy));
            const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(yy));
            for (int xx = 0; xx < img.width(); ++xx)
                if (qAlpha(s[xx]) != 0)
                    b[xx] = s[xx];
        }
        img = back;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = img.width();
    bi.bmiHeader.biHeight = -img.height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = ::CreateCompatibleDC(hdcDst);
    HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
        ::DeleteDC(mem);
        return FALSE;
    }
    for (int yy = 0; yy < img.height(); ++yy)
        std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(yy) * static_cast<size_t>(img.width()) * 4,
                    img.constScanLine(yy), static_cast<size_t>(img.width()) * 4);
    HGDIOBJ old = ::SelectObject(mem, dib);
    BLENDFUNCTION bf{};
    bf.BlendOp = 0; // AC_SRC_OVER
    bf.SourceConstantAlpha = (fStyle & ILD_BLEND50) ? 128 : (fStyle & ILD_BLEND25) ? 192 : 255;
    bf.AlphaFormat = AC_SRC_ALPHA;
    BOOL ok = ::AlphaBlend(hdcDst, x, y, img.width(), img.height(), mem, 0, 0, img.width(), img.height(), bf);
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    return ok;
}

// ---------------------------------------------------------------- CImageList
CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList()
{
    if (m_hImageList != nullptr)
        DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST h)
{
    ImageListRec* rec = Find(h);
    if (rec == nullptr)
        return nullptr;
    if (rec->perm != nullptr)
        return rec->perm;
    if (rec->temp == nullptr) {
        rec->temp = new CImageList;
        rec->temp->m_hImageList = h;
    }
    return rec->temp;
}

BOOL CImageList::Attach(HIMAGELIST h)
{
    ImageListRec* rec = Find(h);
    if (rec == nullptr)
        return FALSE;
    rec->perm = this;
    m_hImageList = h;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (ImageListRec* rec = Find(h))
        if (rec->perm == this)
            rec->perm = nullptr;
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap bm;
    if (!bm.LoadBitmap(nBitmapID))
        return FALSE;
    BITMAP info{};
    bm.GetObject(sizeof info, &info);
    if (!Create(cx, info.bmHeight, ILC_COLORDDB | ILC_MASK, 1, nGrow))
        return FALSE;
    return Add(&bm, crMask) >= 0;
}

BOOL CImageList::DeleteImageList()
{
    HIMAGELIST h = Detach();
    return h != nullptr && ImageList_Destroy(h);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, pbmImage != nullptr ? static_cast<HBITMAP>(pbmImage->GetSafeHandle()) : nullptr,
                         pbmMask != nullptr ? static_cast<HBITMAP>(pbmMask->GetSafeHandle()) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList,
                               pbmImage != nullptr ? static_cast<HBITMAP>(pbmImage->GetSafeHandle()) : nullptr, crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ImageList_Draw(m_hImageList, nImage, pDC != nullptr ? pDC->GetSafeHdc() : nullptr, pt.x, pt.y, nStyle);
}

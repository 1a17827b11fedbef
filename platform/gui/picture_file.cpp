// Picture files: format detection, loading and saving.
#include "platform/gui/picture_file.h"

#include "platform/core/byte_order.h"
#include "platform/core/save_file.h"
#include "platform/gui/picture_bmp.h"
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/picture_png.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace {

// Recognises a picture by its leading bytes and hands it to the matching decoder, or encodes a
// bitmap and writes it to disk. LoadPictureFile reads the whole file and passes it to
// LoadPictureFromMemory, which relies on DetectPictureFormat. SavePictureFile encodes completely
// in memory before it touches the disk.
QString PathOf(LPCTSTR path) { return QString::fromStdString(Cp1252ToUtf8(path ? path : "")); }

} // namespace

PictureFormat DetectPictureFormat(const BYTE* data, size_t size)
{
    if (!data)
        return PictureFormat::Unknown;
    // Each test checks the size before it reads; this one needs 44 bytes because its second value
    // is the four bytes at offset 40.
    if (size >= 44 && ReadLE32(data) == 1 && ReadLE32(data + 40) == 0x464D4520u)
        return PictureFormat::Emf;
    if (size >= 4 && ReadLE32(data) == 0x9AC6CDD7u)
        return PictureFormat::PlaceableWmf;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return PictureFormat::Png;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureFormat::Bmp;
    // Bytes 2 and 3 keep this apart from the enhanced metafile above, whose data starts 1, 0, 0,
    // 0.
    if (size >= 18 && (data[0] == 1 || data[0] == 2) && data[1] == 0 && data[2] == 9 && data[3] == 0)
        return PictureFormat::Wmf;
    return PictureFormat::Unknown;
}

HBITMAP LoadPictureFromMemory(const BYTE* data, size_t size)
{
    switch (DetectPictureFormat(data, size)) {
        case PictureFormat::Jpeg: return DecodeJpeg(data, size);
        case PictureFormat::Png: return DecodePng(data, size);
        case PictureFormat::Bmp: return DecodeBmp(data, size);
        // Metafiles are recognised but not decoded here, so they give null just as unknown data
        // does.
        default: return nullptr;
    }
}

HBITMAP LoadPictureFile(LPCTSTR path)
{
    QFile f(PathOf(path));
    // The size is checked before reading, so an oversized file costs no memory; exactly 256 MB
    // still passes.
    if (!f.open(QIODevice::ReadOnly) || f.size() > (256 << 20))
        return nullptr;
    QByteArray bytes = f.readAll();
    return LoadPictureFromMemory(reinterpret_cast<const BYTE*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

bool SavePictureFile(HBITMAP bitmap, LPCTSTR path, PictureFormat format, int jpegQuality)
{
    std::vector<BYTE> bytes;
    bool ok = false;
    switch (format) {
        case PictureFormat::Bmp: ok = EncodeBmp(bitmap, bytes); break;
        case PictureFormat::Jpeg: ok = EncodeJpeg(bitmap, jpegQuality, bytes); break;
        case PictureFormat::Png: ok = EncodePng(bitmap, bytes); break;
        default: return false;
    }
    // A failed or empty encoding ends here, before the target is opened.
    if (!ok || bytes.empty())
        return false;
    if (path == nullptr)
        return false;
    try {
        // The new content takes effect at Commit; an exception from any of these three calls ends
        // in the handler and returns false.
        CSaveFile file(path);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Commit();
    } catch (CException* e) {
        // the file that was there is kept
        AfxCatchGuard caught(e);
        return false;
    }
    return true;
}

// The pixels of glyph images, carved out of large blocks.
#include "platform/gui/glyph_pixels_qt.h"

#include "platform/core/process_heap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace gdi {

namespace {

// One block of memory, its pages all mapped at once, unmapped when the last
// image in it goes.
class CGlyphBlock {
public:
    static constexpr size_t kBytes = size_t(256) << 10;

    // Nothing when the memory could not be mapped.
    static CGlyphBlock* Map()
    {
        // Mapped whole in one call: page by page, the faults cost more than the
        // glyphs. A page of text's glyph coverage fits a block, whose pages the
        // kernel fills in one go far faster than it clears a huge page.
        void* pages = nullptr;
        try {
            pages = AllocateOwnPages(kBytes, OwnPages::FillNow);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return new CGlyphBlock(static_cast<uchar*>(pages));
    }

    // Bytes from the block, fresh from the kernel and so zero; nothing when it
    // has too few left.
    uchar* Take(size_t bytes)
    {
        const size_t start = (m_used + kAlign - 1) / kAlign * kAlign;
        if (start + bytes > kBytes)
            return nullptr;
        m_used = start + bytes;
        return m_base + start;
    }

    void Hold() { m_holders.fetch_add(1, std::memory_order_relaxed); }
    static void Release(void* block)
    {
        auto* self = static_cast<CGlyphBlock*>(block);
        if (self->m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete self;
    }

private:
    static constexpr size_t kAlign = 64; // a cache line
    explicit CGlyphBlock(uchar* base) : m_base(base) {}
    ~CGlyphBlock() { FreeOwnPages(m_base, kBytes); }

    uchar* m_base;
    size_t m_used = 0;
    std::atomic<int> m_holders{1}; // the store's own hold while it carves from it
};

std::mutex g_blockMutex;
CGlyphBlock* g_pBlock = nullptr;

// Bytes past an image's last pixel that may be read.
constexpr size_t kReadablePast = 8;

// Images above this many bytes are images of their own.
constexpr size_t kLargestShared = CGlyphBlock::kBytes / 8;

} // namespace

QImage ClearGlyphImage(int width, int height)
{
    // Rows start on 4-byte boundaries, as images' rows do.
    const size_t rowBytes = (static_cast<size_t>(std::max(width, 0)) + 3) / 4 * 4;
    const size_t bytes = rowBytes * static_cast<size_t>(std::max(height, 0)) + kReadablePast;
    if (width <= 0 || height <= 0)
        return QImage();
    if (bytes <= kLargestShared) {
        std::lock_guard<std::mutex> lock(g_blockMutex);
        uchar* pixels = g_pBlock != nullptr ? g_pBlock->Take(bytes) : nullptr;
        if (pixels == nullptr) {
            if (CGlyphBlock* block = CGlyphBlock::Map()) {
                if (g_pBlock != nullptr)
                    CGlyphBlock::Release(g_pBlock);
                g_pBlock = block;
                pixels = g_pBlock->Take(bytes);
            }
        }
        if (pixels != nullptr) {
            g_pBlock->Hold();
            return QImage(pixels, width, height, static_cast<qsizetype>(rowBytes), QImage::Format_Alpha8,
                          CGlyphBlock::Release, g_pBlock);
        }
    }
    auto* pixels = new (std::nothrow) uchar[bytes]();
    if (pixels == nullptr)
        return QImage();
    return QImage(
        pixels, width, height, static_cast<qsizetype>(rowBytes), QImage::Format_Alpha8,
        [](void* owned) { delete[] static_cast<uchar*>(owned); }, pixels);
}

} // namespace gdi

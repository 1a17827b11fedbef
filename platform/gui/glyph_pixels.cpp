// The pixels of glyph images, carved out of large blocks.
#include "platform/gui/glyph_pixels_qt.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace gdi {

namespace {

// One block of memory, mapped as a huge page where the system allows, and
// unmapped when the last image in it goes.
class CGlyphBlock {
public:
    static constexpr size_t kBytes = size_t(2) << 20;

    // Nothing when the memory could not be mapped.
    static CGlyphBlock* Map()
    {
        // Mapped twice as large, then cut to a whole aligned block, which the
        // kernel can back with one huge page.
        void* mapped = mmap(nullptr, 2 * kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        auto* start = static_cast<uchar*>(mapped);
        const uintptr_t address = reinterpret_cast<uintptr_t>(start);
        uchar* aligned = start + ((kBytes - address % kBytes) % kBytes);
        if (aligned > start)
            munmap(start, static_cast<size_t>(aligned - start));
        uchar* end = start + 2 * kBytes;
        if (end > aligned + kBytes)
            munmap(aligned + kBytes, static_cast<size_t>(end - (aligned + kBytes)));
        // Mapped at once: page by page, the faults cost more than the glyphs.
        madvise(aligned, kBytes, MADV_HUGEPAGE); // only advice: without it the pixels are the same
        return new CGlyphBlock(aligned);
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
    ~CGlyphBlock() { munmap(m_base, kBytes); }

    uchar* m_base;
    size_t m_used = 0;
    std::atomic<int> m_holders{1}; // the store's own hold while it carves from it
};

std::mutex g_blockMutex;
CGlyphBlock* g_pBlock = nullptr;

// Images above this many bytes are images of their own.
constexpr size_t kLargestShared = CGlyphBlock::kBytes / 8;

} // namespace

QImage ClearGlyphImage(int width, int height)
{
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t bytes = rowBytes * static_cast<size_t>(height);
    if (width > 0 && height > 0 && bytes <= kLargestShared) {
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
            return QImage(pixels, width, height, static_cast<qsizetype>(rowBytes), QImage::Format_ARGB32_Premultiplied,
                          CGlyphBlock::Release, g_pBlock);
        }
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace gdi

/*
 * Keeps loaded pictures in numbered slots and lets handles share them by slot number and use
 * count. Acquire drops the handle's old picture, searches the slots for an equal request and only
 * then loads from disk. Because handles store an index, slots holding a picture in use are never
 * moved, and an emptied slot stays in the vector until a reset. Each reset raises a generation
 * number, by which older handles are recognised as empty. Idle pictures are deleted only when the
 * byte total has reached the budget.
 */
#include "render/cached_image_ref.h"

#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "render/image.h"
#include "ui/draw_utils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One slot: a picture with the request that loaded it.
struct CacheSlot {
    std::unique_ptr<CImage> picture;
    CString path;
    LONG byteSize = 0;
    int modeA = 0;
    BOOL modeB = FALSE;
    int resolutionX = 0, resolutionY = 0;
    double scale = 1.0;
    double fade = 0.0;
    int pageIndex = 0;
    COLORREF colour = 0;
    int uses = 0;
    BOOL transparent = FALSE;
};

// The total is the sum of byteSize over the occupied slots: Acquire adds to it, Evict subtracts
// and a reset clears it.
struct PictureCache {
    std::vector<CacheSlot> slots;
    LONGLONG total = 0;
    LONGLONG budget = 8ll << 20;
    int generation = 0;
};

// Never destroyed at exit: its pictures hold drawing objects whose tables
// may be gone by then. ResetPictureCache frees them while the program runs.
PictureCache& Cache()
{
    static PictureCache* s_cache = new PictureCache;
    return *s_cache;
}

struct Request {
    CString path;
    int resolutionX, resolutionY;
    double scale;
    int modeA;
    BOOL modeB;
    int pageIndex;
    COLORREF colour;
    double fade;
    BOOL transparent;
};

// Path and scale count for every picture, the other parameters only for the kinds of picture they
// affect, so that one copy serves more requests. A picture that is neither a bitmap, two-coloured
// nor recolourable matches whatever colour and fade are asked for.
bool Matches(const CacheSlot& slot, const Request& request)
{
    const CImage* picture = slot.picture.get();
    if (picture == nullptr || slot.path != request.path || std::fabs(slot.scale - request.scale) > 0.0005)
        return false;
    // The flags are compared after "!", because two nonzero BOOL values may differ and still both
    // mean true.
    if (picture->IsBitmap() && (slot.modeA != request.modeA || slot.resolutionX != request.resolutionX ||
                                slot.resolutionY != request.resolutionY || slot.pageIndex != request.pageIndex ||
                                !slot.modeB != !request.modeB || !slot.transparent != !request.transparent))
        return false;
    if (picture->IsTwoColour() && slot.colour != request.colour)
        return false;
    if (picture->CanRecolour() && std::fabs(slot.fade - request.fade) > 0.005)
        return false;
    return true;
}

// Subtracts the size before the slot is overwritten, which also deletes the picture. The slot
// itself stays, since erasing it would shift the indices other handles hold.
void Evict(CacheSlot& slot)
{
    Cache().total -= slot.byteSize;
    slot = CacheSlot();
}

void EvictIdleImagesIfOverBudget()
{
    PictureCache& cache = Cache();
    if (cache.total < cache.budget)
        return;
    for (CacheSlot& slot : cache.slots)
        if (slot.picture != nullptr && slot.uses == 0)
            Evict(slot);
}

} // namespace

CCachedImageRef::CCachedImageRef(const CCachedImageRef& other) { *this = other; }

CCachedImageRef& CCachedImageRef::operator=(const CCachedImageRef& other)
{
    if (this == &other)
        return *this;
    // If both handles name the same slot, its count is at least two here, so this release cannot
    // delete the picture about to be shared.
    Release();
    if (other.GetImage() != nullptr) {
        ++Cache().slots[static_cast<size_t>(other.m_nSlot)].uses;
        m_nSlot = other.m_nSlot;
        m_nGeneration = other.m_nGeneration;
    }
    return *this;
}

BOOL CCachedImageRef::Acquire(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                              int pageIndex, COLORREF colour, double fade, BOOL transparent)
{
    // Once the total has reached the budget this can delete the very picture now asked for, which
    // is then loaded again.
    Release();
    if (path == nullptr || *path == '\0')
        return FALSE;
    Request request{MakeAbsolutePath(NormaliseFolderPath(path), GetMyPicturesFolder()),
                    resolutionX,
                    resolutionY,
                    scale,
                    modeA,
                    modeB,
                    pageIndex,
                    colour,
                    fade,
                    transparent};
    PictureCache& cache = Cache();
    std::vector<CacheSlot>& slots = cache.slots;
    int candidate = -1, match = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (Matches(slots[i], request)) {
            match = static_cast<int>(i);
            break;
        }
        // The search stops at a match, so a candidate found here lies before the matching slot.
        if (candidate < 0 && (slots[i].picture == nullptr || slots[i].uses == 0))
            candidate = static_cast<int>(i);
    }
    if (match >= 0) {
        // an idle picture moves up to the first free or idle slot
        if (candidate >= 0 && slots[static_cast<size_t>(match)].uses == 0) {
            // Neither slot has a user, so no handle's index is upset by the exchange.
            std::swap(slots[static_cast<size_t>(candidate)], slots[static_cast<size_t>(match)]);
            match = candidate;
        }
        ++slots[static_cast<size_t>(match)].uses;
        m_nSlot = match;
        m_nGeneration = cache.generation;
        return TRUE;
    }

    // Makes room before loading. The candidate's picture may go too; its index stays usable
    // because the slot remains.
    EvictIdleImagesIfOverBudget();
    auto picture = std::make_unique<CImage>();
    if (!picture->Load(request.path, resolutionX, resolutionY, scale, modeA, modeB, pageIndex, colour, fade,
                       transparent))
        return FALSE;
    // The new picture goes to the candidate slot, and an idle picture there moves to the first
    // empty slot. With slot 0 in use, 1 idle and 2 empty, the idle picture moves to 2 and the new
    // one takes 1.
    auto empty = std::find_if(slots.begin(), slots.end(), [](const CacheSlot& slot) { return !slot.picture; });
    size_t place = static_cast<size_t>(empty - slots.begin());
    if (empty == slots.end())
        slots.emplace_back();
    if (candidate >= 0 && static_cast<size_t>(candidate) != place) {
        std::swap(slots[static_cast<size_t>(candidate)], slots[place]);
        place = static_cast<size_t>(candidate);
    }
    CacheSlot& slot = slots[place];
    slot.byteSize = static_cast<LONG>(picture->GetByteSize());
    slot.picture = std::move(picture);
    slot.path = request.path;
    slot.modeA = modeA;
    slot.modeB = modeB;
    slot.resolutionX = resolutionX;
    slot.resolutionY = resolutionY;
    slot.scale = scale;
    slot.fade = fade;
    slot.pageIndex = pageIndex;
    slot.colour = colour;
    slot.transparent = transparent;
    slot.uses = 1;
    cache.total += slot.byteSize;
    m_nSlot = static_cast<int>(place);
    m_nGeneration = cache.generation;
    // The new picture already counts one use, so this pass spares it even when it alone exceeds
    // the budget.
    EvictIdleImagesIfOverBudget();
    return TRUE;
}

CImage* CCachedImageRef::GetImage() const
{
    const PictureCache& cache = Cache();
    // After a reset the same index may name a slot filled anew, so the generation must agree as
    // well as the range.
    if (m_nSlot < 0 || m_nGeneration != cache.generation || static_cast<size_t>(m_nSlot) >= cache.slots.size())
        return nullptr;
    return cache.slots[static_cast<size_t>(m_nSlot)].picture.get();
}

void CCachedImageRef::Release()
{
    // An outdated handle must not lower a count: the slot at its index may now belong to others.
    if (GetImage() == nullptr) {
        m_nSlot = -1;
        return;
    }
    PictureCache& cache = Cache();
    CacheSlot& slot = cache.slots[static_cast<size_t>(m_nSlot)];
    m_nSlot = -1;
    // Below the budget the unused picture stays for a later request.
    if (--slot.uses <= 0) {
        slot.uses = 0;
        if (cache.total >= cache.budget)
            Evict(slot);
    }
}

LONGLONG PictureCacheBudgetForMemory(UINT physicalMegabytes)
{
    // 2048 MB gives a budget of 512 MB, and 20 MB gives the minimum of 8 MB. The value is widened
    // to 64 bits before the shift so that large budgets do not overflow.
    return static_cast<LONGLONG>(std::max<UINT>(8, physicalMegabytes / 4)) << 20;
}

void SetPictureCacheBudget() { SetPictureCacheBudgetBytes(PictureCacheBudgetForMemory(GetPhysicalMemoryMB())); }

// Deletes nothing by itself: a lower budget takes effect at the next load or when a picture loses
// its last use.
void SetPictureCacheBudgetBytes(LONGLONG bytes) { Cache().budget = bytes; }
LONGLONG GetPictureCacheBudgetBytes() { return Cache().budget; }
LONGLONG GetPictureCacheTotalBytes() { return Cache().total; }

int GetPictureCacheCount()
{
    const std::vector<CacheSlot>& slots = Cache().slots;
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const CacheSlot& slot) { return slot.picture != nullptr; }));
}

void ResetPictureCache()
{
    PictureCache& cache = Cache();
    // Pictures still in use are deleted too, so pointers obtained from GetImage before this are
    // dangling; the new generation makes the handles answer null.
    cache.slots.clear();
    cache.total = 0;
    ++cache.generation;
}

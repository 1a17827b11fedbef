// The picture cache: forms show the same logos, corner pictures and
// watermarks on every record and page, so each distinct picture is loaded
// once and shared. A CCachedImageRef is a handle naming a slot of the one
// cache and counts as one use of it; pictures no handle uses (idle) stay
// until the memory the cached pictures take reaches a budget, when every
// idle picture is deleted at once (there is no least-recently-used order).
// The cache owns every picture it holds. User-interface thread only.
#pragma once

#include "platform/core/core.h"

class CImage;

class CCachedImageRef {
public:
    CCachedImageRef() = default;
    // A copy takes one more use of the other's slot.
    CCachedImageRef(const CCachedImageRef& other);
    CCachedImageRef& operator=(const CCachedImageRef& other);
    ~CCachedImageRef() { Release(); }

    // Makes the handle refer to a cached picture equal to the request,
    // loading it when there is none (the parameters are CImage::Load's). A
    // relative path is taken in the picture folder. A handle that refers to
    // a picture lets it go first. FALSE, and nothing cached, when the
    // picture cannot be loaded.
    BOOL Acquire(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB, int pageIndex,
                 COLORREF colour, double fade, BOOL transparent);
    // The handle's picture, or null for an empty handle.
    CImage* GetImage() const;
    // Drops the handle's use: the handle becomes empty.
    void Release();
    BOOL IsEmpty() const { return m_nSlot < 0; }

    int m_nSlot = -1;
    // The cache's reset count when the slot was taken: a reset empties
    // every handle made before it.
    int m_nGeneration = 0;
};

// The budget of the cache: the larger of 8 and a quarter of the physical
// memory, in megabytes of 2^20 bytes. Called once at start-up.
void SetPictureCacheBudget();
LONGLONG PictureCacheBudgetForMemory(UINT physicalMegabytes);
void SetPictureCacheBudgetBytes(LONGLONG bytes);
LONGLONG GetPictureCacheBudgetBytes();
// What the cached pictures take (CImage::GetByteSize), and how many there are.
LONGLONG GetPictureCacheTotalBytes();
int GetPictureCacheCount();
// Deletes every cached picture and every slot; called at exit (handles
// still held become empty).
void ResetPictureCache();

// Loads outside bytes through the archive: values, strings, counts and objects
// of every class the platform registers.
#include "platform/core/core.h"

#include <cstdint>
#include <set>

namespace {

// Frees every object the archive created, once, whatever the load left behind.
class CFuzzArchive : public CArchive {
public:
    using CArchive::CArchive;
    ~CFuzzArchive() override
    {
        std::set<CObject*> objects;
        for (const LoadEntry& e : m_loadArray)
            if (e.object)
                objects.insert(e.object);
        for (CObject* o : objects)
            delete o;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    try {
        CFuzzArchive ar(&file, CArchive::load);
        for (int step = 0; step < 64; ++step) {
            BYTE op;
            ar >> op;
            switch (op % 5) {
                case 0: {
                    CString s;
                    ar >> s;
                    break;
                }
                case 1: ar.ReadCount(); break;
                case 2: ar.ReadObject(nullptr); break;
                case 3: {
                    CStringArray strings;
                    strings.Serialize(ar);
                    break;
                }
                default: {
                    double d;
                    LONGLONG ll;
                    ar >> d >> ll;
                    break;
                }
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}

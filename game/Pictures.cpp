#include "game/Pictures.h"

namespace vantrel2 {

int ProgressiveJpegScans(PictureBytes& in) {
    if (in.Get() != 0xFF || in.Get() != 0xD8) return 0;
    bool progressive = false;
    int scans = 0;
    for (;;) {
        // Between segments stand only the coded data of a scan and its stuffed 0xFF 0x00.
        const int c = in.Get();
        if (c < 0) break;
        if (c != 0xFF) continue;
        int marker;
        do marker = in.Get();
        while (marker == 0xFF);
        if (marker < 0 || marker == 0xD9) break;  // the end of the picture
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const int high = in.Get(), low = in.Get();
        if (low < 0) break;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            if (!progressive) return 0;
        }
        if (marker == 0xDA && ++scans > kMostJpegScans) break;
        in.Skip((high << 8 | low) - 2);
    }
    return progressive ? scans : 0;
}

}  // namespace vantrel2

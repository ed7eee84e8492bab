/*
 * Creates the story mode's shared pacer on its first use.
 */
#include "mobile/advert/InterstitialPacer.h"

namespace zindo {

InterstitialPacer& InterstitialPacer::getInstance() {
    static InterstitialPacer pacer;
    return pacer;
}

}  // namespace zindo

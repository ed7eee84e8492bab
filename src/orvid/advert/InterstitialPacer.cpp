/*
 * Holds the one pacer, built at the first getInstance call.
 */
#include "orvid/advert/InterstitialPacer.h"

namespace zindo::orvid {

InterstitialPacer& InterstitialPacer::getInstance() {
    static InterstitialPacer pacer;
    return pacer;
}

}  // namespace zindo::orvid

/*
 * Gives every caller the same set of callbacks, created on first use.
 */
#include "webpanels/CommunityServices.h"

CommunityServices& CommunityServices::Get() {
    static CommunityServices services;
    return services;
}

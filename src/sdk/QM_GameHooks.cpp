/*
 * Builds the one shared hook table on the first Get call.
 */
#include "sdk/QM_GameHooks.h"

namespace QuillmoorSDK {

QM_GameHooks& QM_GameHooks::Get() {
    static QM_GameHooks hooks;
    return hooks;
}

}  // namespace QuillmoorSDK

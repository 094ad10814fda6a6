/*
 * Registers the ad manager, the reward button and the two connection gates under their class
 * names, then adds the play-script commands for ads and the connection.
 */
#include "ads/AdsRegistration.hpp"

#include "ads/AdmobAds.hpp"
#include "ads/AdsPlayCommands.hpp"
#include "ads/ConnectionGates.hpp"
#include "ads/rewardbotao.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerAds(ComponentRegistry& registry, PlayCommands& commands) {
    registry.add<AdmobAds>("AdmobAds");
    registry.add<rewardbotao>("rewardbotao");
    registry.add<CheckConnection>("CheckConnection");
    registry.add<checarConeccao>("checarConeccao");
    registerAdsPlayCommands(commands);
}

}  // namespace av
